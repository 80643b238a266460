#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "cpu/cache_descriptor_search.h"
#include "cpu/cpuid_snapshot.h"
#include "replay/fake_processor.h"

namespace velk {
namespace {

using test::FakeProcessor;

// The snapshot that a report takes of a processor with these leaf-2 result
// sets, and how often the capture ran leaf 2 for it.
struct TakenSnapshot {
    CpuidSnapshot Snapshot;
    unsigned Leaf2Runs;
};

TakenSnapshot Take(std::uint32_t highestLeaf, const std::vector<CpuidRegisters>& sets) {
    FakeProcessor processor;
    processor.SetVendor(highestLeaf, "GenuineIntel");
    processor.SetSignature(0x686, 0, 0);
    processor.SetResultSets(sets);
    TakenSnapshot taken;
    CaptureCpuidSnapshot(taken.Snapshot, false);
    taken.Leaf2Runs = static_cast<unsigned>(
        std::count(processor.LeavesRun().begin(), processor.LeavesRun().end(), std::uint32_t{2}));
    return taken;
}

TEST(HasCacheDescriptor, AnswersForEveryByteOfOneResultSet) {
    const TakenSnapshot taken = Take(2, {{0x03020101, 0, 0, 0x0C040843}});
    // Zero bytes are compared like any other; the count byte is no descriptor.
    const std::vector<int> present = {0x00, 0x01, 0x02, 0x03, 0x04, 0x08, 0x0C, 0x43};
    for (int d = 0; d < 256; ++d) {
        SCOPED_TRACE(d);
        const bool expected = std::find(present.begin(), present.end(), d) != present.end();
        EXPECT_EQ(HasCacheDescriptor(taken.Snapshot, static_cast<std::uint8_t>(d)), expected);
    }
}

// The snapshot runs leaf 2 once for each set that the first count names
// (once for a count of 0), and the search looks through those sets.
TEST(HasCacheDescriptor, SearchesTheSetsThatTheFirstCountNames) {
    static const struct {
        const char* Label;
        std::uint32_t HighestLeaf;
        std::vector<CpuidRegisters> Sets;
        std::uint8_t Descriptor;
        bool Expected;
        unsigned Leaf2Runs;
    } cases[] = {
        {"highest leaf 1: no leaf 2 at all", 1, {{0x03020101, 0, 0, 0x0C040844}}, 0x44, false, 0},
        {"highest leaf 2", 2, {{0x03020101, 0, 0, 0x0C040844}}, 0x44, true, 1},
        // compared unsigned: a leaf 0 with bit 31 set names leaves above 2
        {"highest leaf 0x80000002", 0x80000002, {{0x03020101, 0, 0, 0x0C040844}}, 0x44, true, 1},
        {"highest leaf 0xFFFFFFFF", 0xFFFFFFFF, {{0x03020101, 0, 0, 0x0C040844}}, 0x44, true, 1},
        {"set count 0: no set examined", 2, {{0x44444400, 0x44444444, 0, 0}}, 0x44, false, 1},
        {"count byte 0x01 is not a descriptor", 2, {{0x00000001, 0, 0, 0}}, 0x01, false, 1},
        {"bit 31 set: still descriptors",
         2,
         {{0x80000001, 0x80704000, 0x80000000, 0x80000000}},
         0x40,
         true,
         1},
        {"bit 31 set: its own byte too", 2, {{0x00000001, 0, 0x80000000, 0}}, 0x80, true, 1},
        {"found only in the second set",
         2,
         {{0x03020102, 0, 0, 0x0C040843}, {0x00004500, 0, 0, 0}},
         0x45,
         true,
         2},
        {"found in the first of two sets",
         2,
         {{0x03020102, 0, 0, 0x0C040843}, {0x00000045, 0, 0, 0}},
         0x43,
         true,
         2},
        {"in no set", 2, {{0x03020103, 0, 0, 0}, {0x00000002, 0, 0, 0}, {0x11, 0, 0, 0}}, 0x40, false, 3},
        // The later sets' low bytes are neither counts nor descriptors.
        {"a later set's low byte is not compared",
         2,
         {{0x00000002, 0, 0, 0}, {0x00000040, 0, 0, 0}},
         0x40,
         false,
         2},
        {"a later set's count is not obeyed",
         2,
         {{0x00000001, 0, 0, 0}, {0x00004003, 0, 0, 0}},
         0x40,
         false,
         1},
        {"present in two registers", 2, {{0x00000001, 0x00000044, 0x44000000, 0}}, 0x44, true, 1},
        // A count of 3 over two stored answers: the third run answers the
        // first set again, as successive runs of the fake do.
        {"three runs over two answers", 2, {{0x00000003, 0, 0, 0}, {0x00004000, 0, 0, 0}}, 0x40, true, 3},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Label);
        const TakenSnapshot taken = Take(row.HighestLeaf, row.Sets);
        EXPECT_EQ(HasCacheDescriptor(taken.Snapshot, row.Descriptor), row.Expected);
        EXPECT_EQ(taken.Leaf2Runs, row.Leaf2Runs);
    }
}

// The hostile count: 255 sets, each run once for the whole report, however
// many descriptors the report and the naming code look for.
TEST(HasCacheDescriptor, A255SetCountCostsTheSnapshot255RunsAndTheSearchNone) {
    FakeProcessor processor;
    processor.SetVendor(2, "GenuineIntel");
    processor.SetSignature(0x652, 0, 0);
    processor.SetResultSets({{0x000000FF, 0, 0, 0}, {0, 0, 0, 0}, {0x00450000, 0, 0, 0}});
    CpuidSnapshot snapshot;
    CaptureCpuidSnapshot(snapshot, false);
    EXPECT_EQ(std::count(processor.LeavesRun().begin(), processor.LeavesRun().end(), std::uint32_t{2}), 255);
    ASSERT_EQ(snapshot.DescriptorSetCount, 255u);

    processor.ClearCounts();
    // 0x45 is in the third set and every third after it: the last of the
    // 255 sets is the 255th run, the third answer again.
    EXPECT_TRUE(HasCacheDescriptor(snapshot, 0x45));
    EXPECT_TRUE(ResultSetHoldsDescriptor(snapshot.DescriptorSets[254], 0x45));
    EXPECT_FALSE(HasCacheDescriptor(snapshot, 0x44));
    EXPECT_TRUE(processor.LeavesRun().empty());
}

}  // namespace
}  // namespace velk
