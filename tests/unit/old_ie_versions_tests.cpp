// Internet Explorer's older registry values, read for real from a key of
// the test's own laid out like Internet Explorer's.
#include <gtest/gtest.h>

#include <string>

#include "support/counting_heap.h"
#include "support/scratch_registry_key.h"
#include "support/warning_recorder.h"
#include "winenv/old_ie_versions.h"

namespace velk {
namespace {

using test::CountingHeap;
using test::ScratchRegistryKey;
using test::WarningRecorder;

// The registry value is not created at all, unlike "", which creates it with an empty text.
const char* const Absent = nullptr;
// A marker recognised by its address; its characters are never written to the registry.
const char* const ZeroBytes = "<zero bytes>";

// The cases follow the order of decision. A listed Build settles the version alone. With an
// unlisted Build, IVer 102 or 103 decides, and anything else gives the vague "3.0x" text. Without
// a Build, IVer 100 or 101 decides, and another IVer gives the vague text without the "x". With
// neither value there is no version.
TEST(ReadOldIeVersion, NamesTheVersionByBuildThenIVer) {
    static const struct {
        const char* Title;
        const char* Build;
        const char* IVer;
        const char* Text;  // after "ver."
        // The major version; where the text names several, the first of them, so "1.0/2.0/3.0x"
        // has 1.
        short Code;
    } cases[] = {
        {"Build 520", "520", Absent, "2.0", 2},
        {"Build 1155", "1155", Absent, "3.0", 3},
        {"Build 1158", "1158", Absent, "3.0 for OSR2", 3},
        {"Build 1215", "1215", Absent, "3.01", 3},
        {"Build 1300", "1300", Absent, "3.02/3.02a", 3},
        {"a listed Build wins over IVer", "520", "103", "2.0", 2},
        {"Build outside the table, IVer 102", "99600", "102", "2.0", 2},
        {"Build outside the table, IVer 103", "99600", "103", "3.0x", 3},
        {"Build outside the table, IVer of the 1.0 table", "99600", "100", "1.0/2.0/3.0x", 1},
        {"Build outside the table, no IVer", "99600", Absent, "1.0/2.0/3.0x", 1},
        {"Build compared as a whole text", "1158 ", Absent, "1.0/2.0/3.0x", 1},
        {"Build of zero bytes counts as none", ZeroBytes, "101", "1.0 for Windows NT 4.0", 1},
        {"no Build, IVer 100", Absent, "100", "1.0 for Windows 95", 1},
        {"no Build, IVer 101", Absent, "101", "1.0 for Windows NT 4.0", 1},
        {"no Build, IVer 102 is listed only beside a Build", Absent, "102", "1.0/2.0/3.0", 1},
        {"no Build, IVer an empty text", Absent, "", "1.0/2.0/3.0", 1},
        {"no Build, no IVer", Absent, Absent, nullptr, 0},
    };
    WarningRecorder warnings;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Title);
        // Made anew for each case, since a value left by an earlier one would spoil a case that
        // wants it absent.
        ScratchRegistryKey scratch("old_ie_versions_tests");
        for (const auto& value : {std::make_pair("Build", row.Build), std::make_pair("IVer", row.IVer)}) {
            if (value.second == ZeroBytes) {
                // Not even a terminating zero is stored.
                scratch.Set(value.first, REG_SZ, "", 0);
            } else if (value.second != Absent) {
                scratch.SetText(value.first, value.second);
            }
        }
        CountingHeap heap;
        const IeVersion version = ReadOldIeVersion(scratch.Root(), scratch.Path().c_str());
        // Checked while version is still in use: its Text holds no block of this heap, so the
        // caller has nothing to free.
        EXPECT_EQ(heap.Outstanding(), 0);
        EXPECT_EQ(version.Code, row.Code);
        if (row.Text == nullptr) {
            EXPECT_EQ(version.Text, nullptr);
        } else {
            ASSERT_NE(version.Text, nullptr);
            EXPECT_STREQ(version.Text, row.Text);
        }
    }
    EXPECT_TRUE(warnings.Texts().empty());
}

// Gives the same result as a key that opens but holds neither value.
TEST(ReadOldIeVersion, AKeyThatDoesNotOpenTellsNothing) {
    ScratchRegistryKey scratch("old_ie_versions_tests");
    WarningRecorder warnings;
    const IeVersion version = ReadOldIeVersion(scratch.Root(), scratch.Below("absent").c_str());
    EXPECT_EQ(version.Text, nullptr);
    EXPECT_EQ(version.Code, 0);
    EXPECT_TRUE(warnings.Texts().empty());
}

TEST(ReadOldIeVersion, AShortHeapMakesTheValuesCountAsAbsent) {
    ScratchRegistryKey scratch("old_ie_versions_tests");
    scratch.SetText("Build", "1158");
    scratch.SetText("IVer", "101");
    CountingHeap heap;
    // Relies on Build being read first. Had it been held, 1158 would have given "3.0 for OSR2".
    heap.FailOnly(1);  // "Build" cannot be held: "IVer" alone decides
    IeVersion version = ReadOldIeVersion(scratch.Root(), scratch.Path().c_str());
    EXPECT_STREQ(version.Text, "1.0 for Windows NT 4.0");
    // Now both values are lost, which ends like a key without them.
    heap.FailFrom(1);
    version = ReadOldIeVersion(scratch.Root(), scratch.Path().c_str());
    EXPECT_EQ(version.Text, nullptr);
    EXPECT_EQ(version.Code, 0);
    EXPECT_EQ(heap.Outstanding(), 0);
}

}  // namespace
}  // namespace velk
