#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "cpu/cache_descriptor_search.h"
#include "cpu/processor_record.h"
#include "support/fake_processor.h"

namespace velk {
namespace {

using test::FakeProcessor;
using Leaves = std::vector<std::uint32_t>;

TEST(HasCacheDescriptor, AnswersForEveryByteOfOneResultSet) {
    FakeProcessor processor;
    processor.SetVendor(2, "GenuineIntel");
    processor.SetResultSets({{0x03020101, 0, 0, 0x0C040843}});
    // Zero bytes are compared like any other; the count byte is no descriptor.
    const std::vector<int> present = {0x00, 0x01, 0x02, 0x03, 0x04, 0x08, 0x0C, 0x43};
    for (int d = 0; d < 256; ++d) {
        SCOPED_TRACE(d);
        const bool expected = std::find(present.begin(), present.end(), d) != present.end();
        EXPECT_EQ(HasCacheDescriptor(static_cast<std::uint8_t>(d)), expected);
    }
}

TEST(HasCacheDescriptor, SearchesTheSetsThatTheFirstCountNames) {
    static const struct {
        const char* Label;
        std::uint32_t HighestLeaf;
        std::vector<CpuidRegisters> Sets;
        std::uint8_t Descriptor;
        bool Expected;
        Leaves Run;
    } cases[] = {
        {"highest leaf 1: no leaf 2 at all", 1, {{0x03020101, 0, 0, 0x0C040844}}, 0x44, false, {0}},
        {"highest leaf 2", 2, {{0x03020101, 0, 0, 0x0C040844}}, 0x44, true, {0, 2}},
        // compared unsigned: a leaf 0 with bit 31 set names leaves above 2
        {"highest leaf 0x80000002", 0x80000002, {{0x03020101, 0, 0, 0x0C040844}}, 0x44, true, {0, 2}},
        {"highest leaf 0xFFFFFFFF", 0xFFFFFFFF, {{0x03020101, 0, 0, 0x0C040844}}, 0x44, true, {0, 2}},
        {"set count 0: no set examined", 2, {{0x44444400, 0x44444444, 0, 0}}, 0x44, false, {0, 2}},
        {"count byte 0x01 is not a descriptor", 2, {{0x00000001, 0, 0, 0}}, 0x01, false, {0, 2}},
        {"bit 31 set: still descriptors",
         2,
         {{0x80000001, 0x80704000, 0x80000000, 0x80000000}},
         0x40,
         true,
         {0, 2}},
        {"bit 31 set: its own byte too", 2, {{0x00000001, 0, 0x80000000, 0}}, 0x80, true, {0, 2}},
        {"found only in the second set",
         2,
         {{0x03020102, 0, 0, 0x0C040843}, {0x00004500, 0, 0, 0}},
         0x45,
         true,
         {0, 2, 2}},
        {"found in the first of two sets: the second is not asked",
         2,
         {{0x03020102, 0, 0, 0x0C040843}, {0x00000045, 0, 0, 0}},
         0x43,
         true,
         {0, 2}},
        {"in no set: every set asked once",
         2,
         {{0x03020103, 0, 0, 0}, {0x00000002, 0, 0, 0}, {0x11, 0, 0, 0}},
         0x40,
         false,
         {0, 2, 2, 2}},
        // The later sets' low bytes are neither counts nor descriptors.
        {"a later set's low byte is not compared",
         2,
         {{0x00000002, 0, 0, 0}, {0x00000040, 0, 0, 0}},
         0x40,
         false,
         {0, 2, 2}},
        {"a later set's count is not obeyed",
         2,
         {{0x00000001, 0, 0, 0}, {0x00004003, 0, 0, 0}},
         0x40,
         false,
         {0, 2}},
        {"present in two registers", 2, {{0x00000001, 0x00000044, 0x44000000, 0}}, 0x44, true, {0, 2}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Label);
        FakeProcessor processor;
        processor.SetVendor(row.HighestLeaf, "GenuineIntel");
        processor.SetResultSets(row.Sets);
        EXPECT_EQ(HasCacheDescriptor(row.Descriptor), row.Expected);
        EXPECT_EQ(processor.LeavesRun(), row.Run);
    }
}

TEST(HasCacheDescriptor, AsksLeaf0AfreshAndIgnoresTheRecord) {
    FakeProcessor processor;
    processor.SetVendor(2, "GenuineIntel");
    processor.SetResultSets({{0x03020101, 0, 0, 0x0C040840}});
    ProcessorRecord.HighestStandardLeaf = 0;
    EXPECT_TRUE(HasCacheDescriptor(0x40));
    EXPECT_TRUE(HasCacheDescriptor(0x40));
    EXPECT_EQ(processor.LeavesRun(), (Leaves{0, 2, 0, 2}));

    // The processor now names leaf 1 as its highest: the record does not matter.
    processor.SetVendor(1, "GenuineIntel");
    ProcessorRecord.HighestStandardLeaf = 2;
    EXPECT_FALSE(HasCacheDescriptor(0x40));
    // LastRegisters hold the last leaf run.
    EXPECT_EQ(ProcessorRecord.LastRegisters.Eax, 1u);
}

}  // namespace
}  // namespace velk
