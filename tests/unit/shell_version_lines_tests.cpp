// The shell component lines: each line over values of our choosing, and
// the three together over the prefix's registry.
#include <gtest/gtest.h>

#include <string>

#include "support/counting_heap.h"
#include "support/report_texts.h"
#include "support/warning_recorder.h"
#include "text/memory.h"
#include "winenv/shell_version_lines.h"
#include "winenv/version_capture.h"

namespace velk {
namespace {

using test::CountingHeap;
using test::Take;
using test::WarningRecorder;

// The version packs both numbers as major times 100 plus minor, so 471 is 4.71. The rows pin the
// two places where splitting it again can slip: 409 has to keep its zero and read 4.09, and 65535,
// the largest 16-bit value, gives a major of three digits, 655.35.
TEST(AppendComCtl32Line, ShowsMajorAndTwoDigitMinor) {
    static const struct {
        std::uint16_t Version;
        const char* Line;
    } cases[] = {
        {400, "\r\nComctl32.dll :ver.4.00"}, {470, "\r\nComctl32.dll :ver.4.70"},
        {471, "\r\nComctl32.dll :ver.4.71"}, {581, "\r\nComctl32.dll :ver.5.81"},
        {600, "\r\nComctl32.dll :ver.6.00"}, {1000, "\r\nComctl32.dll :ver.10.00"},
        {0, "\r\nComctl32.dll :ver.0.00"},   {65535, "\r\nComctl32.dll :ver.655.35"},
        {409, "\r\nComctl32.dll :ver.4.09"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Version);
        EXPECT_EQ(Take(AppendComCtl32Line(nullptr, row.Version)), row.Line);
    }
}

TEST(AppendPlusLine, ShowsTheTextAsItIs) {
    EXPECT_EQ(Take(AppendPlusLine(nullptr, "4.40.500")), "\r\nPlus!version :4.40.500");
    EXPECT_EQ(Take(AppendPlusLine(nullptr, "")), "\r\nPlus!version :");
    // A text of 268 characters has to come through whole, so the line must not be built in a
    // buffer that cuts it short.
    const std::string longest(268, '9');
    EXPECT_EQ(Take(AppendPlusLine(nullptr, longest.c_str())), "\r\nPlus!version :" + longest);
}

// The version's text after the label, through the guard: a captured text
// may hold anything the registry does.
TEST(AppendIeLine, ShowsTheVersionsTextAfterTheLabel) {
    static const struct {
        const char* Label;
        IeVersion Version;
        const char* Line;
    } cases[] = {
        {"a captured text", {"6.0.2800.1106", 6}, "\r\nIEバージョン :ver.6.0.2800.1106"},
        {"an empty captured text", {"", 0}, "\r\nIEバージョン :ver."},
        {"a control byte in the text", {"11.0\x07", 11}, "\r\nIEバージョン :ver.11.0?"},
        {"Build 1158", {"3.0 for OSR2", 3}, "\r\nIEバージョン :ver.3.0 for OSR2"},
        {"IVer 101 alone", {"1.0 for Windows NT 4.0", 1}, "\r\nIEバージョン :ver.1.0 for Windows NT 4.0"},
        {"nothing found", {nullptr, 0}, ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Label);
        EXPECT_EQ(Take(AppendIeLine(nullptr, row.Version)), row.Line);
    }
}

// The prefix's registry holds no Plus! value (design notes, section 6);
// the end-to-end scenarios add one.
TEST(AppendShellVersionLines, FollowsTheCacheWithoutAPlusValue) {
    const OsVersionCacheData saved = OsVersionCache;
    char captured[] = "7.0.5730.13";
    OsVersionCache.IeVersionText = captured;
    OsVersionCache.ComCtl32Ver = 600;
    WarningRecorder warnings;
    {
        CountingHeap heap;
        EXPECT_EQ(Take(AppendShellVersionLines(nullptr)),
                  "\r\nIEバージョン :ver.7.0.5730.13\r\nComctl32.dll :ver.6.00");
        EXPECT_EQ(heap.Outstanding(), 0);
    }
    // Without a captured text, the older values of this prefix: "Build"
    // 99600, which the build table does not list, and no "IVer".
    OsVersionCache.IeVersionText = nullptr;
    {
        CountingHeap heap;
        EXPECT_EQ(Take(AppendShellVersionLines(nullptr)),
                  "\r\nIEバージョン :ver.1.0/2.0/3.0x\r\nComctl32.dll :ver.6.00");
        EXPECT_EQ(heap.Outstanding(), 0);
    }
    EXPECT_TRUE(warnings.Texts().empty());
    OsVersionCache = saved;
}

}  // namespace
}  // namespace velk
