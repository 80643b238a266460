/*
 * Pins the report's resource lines byte for byte: first each append function alone over a table of
 * inputs, then WriteResourceLines over one fixed record. The append functions start from a null
 * text, so the expected string is the label, with its leading CR LF, followed by the row's value.
 * The fixture's record and its Pieces() list describe the same machine and must be changed
 * together. Lengths count bytes of code page 932, where a kanji takes two, so the literals here
 * must be compiled to that code page.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "report/resource_lines.h"
#include "support/counting_heap.h"
#include "support/report_texts.h"
#include "text/memory.h"

namespace velk {
namespace {

using test::CountingHeap;
using test::Take;

// Takes the day before the weekday, while SYSTEMTIME declares wDayOfWeek before wDay. Bracing the
// same numbers straight into a SYSTEMTIME would swap the two.
SYSTEMTIME Time(WORD year, WORD month, WORD day, WORD weekday, WORD hour, WORD minute, WORD second,
                WORD milliseconds) {
    SYSTEMTIME time = {};
    time.wYear = year;
    time.wMonth = month;
    time.wDay = day;
    time.wDayOfWeek = weekday;
    time.wHour = hour;
    time.wMinute = minute;
    time.wSecond = second;
    time.wMilliseconds = milliseconds;
    return time;
}

TEST(AppendMemoryLine, GroupsInFourteenPlacesAndRoundsMegabytesDown) {
    // Byte counts fill 14 places, commas included, and megabytes fill 5. 536334336 / 1048576 is
    // 511.49 and shows as 511; 1048575, one byte short of a megabyte, shows as 0. 99,999,999,999
    // is exactly 14 characters, so it stands against the slash with no blank.
    static const struct {
        std::uint64_t Available;
        std::uint64_t Total;
        const char* Value;
    } cases[] = {
        {314572800, 536334336, "   314,572,800 /   536,334,336 バイト(  300/  511MB)"},
        {0, 0, "             0 /             0 バイト(    0/    0MB)"},
        {1048575, 1048576, "     1,048,575 /     1,048,576 バイト(    0/    1MB)"},
        // What a saturated 32-bit status shows.
        {2147483647, 4294967295u, " 2,147,483,647 / 4,294,967,295 バイト( 2047/ 4095MB)"},
        // Past 32 bits, as the 64-bit status reports them.
        {6442450944ull, 8589934592ull, " 6,442,450,944 / 8,589,934,592 バイト( 6144/ 8192MB)"},
        {99999999999ull, 99999999999ull, "99,999,999,999 /99,999,999,999 バイト(95367/95367MB)"},
        // Widths are minimums: a longer count is never cut.
        {137438953472ull, 274877906944ull, "137,438,953,472 /274,877,906,944 バイト(131072/262144MB)"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Value);
        EXPECT_EQ(Take(AppendMemoryLine(nullptr, "\r\n物理メモリ残 :", row.Available, row.Total)),
                  std::string("\r\n物理メモリ残 :") + row.Value);
    }
}

TEST(AppendMemoryLoadLine, PadsThePercentageToThreePlaces) {
    // 100 fills the three places, so it is the one row without a leading blank.
    static const struct {
        std::uint32_t Load;
        const char* Value;
    } cases[] = {
        {5, "  5%"},
        {0, "  0%"},
        {42, " 42%"},
        {100, "100%"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Value);
        EXPECT_EQ(Take(AppendMemoryLoadLine(nullptr, row.Load)),
                  std::string("\r\nメモリ使用率 :") + row.Value);
    }
}

TEST(AppendScreenLine, ResolutionDepthAndWorkAreaOnOneLine) {
    // The second pair of the work area is its right and bottom edge, not a width and height: a bar
    // of 60 pixels on the left gives (60,0)-(1280,1024). Coordinates are signed and unpadded, as
    // the row starting at -1600 shows.
    static const struct {
        ScreenFacts Screen;
        const char* Value;
    } cases[] = {
        // A task bar of 28 pixels at the bottom.
        {{1024, 768, 32, {0, 0, 1024, 740}}, "1024x768 (32bpp) [ 作業領域 (0,0)-(1024,740) ]"},
        {{640, 480, 8, {0, 0, 640, 480}}, "640x480 (8bpp) [ 作業領域 (0,0)-(640,480) ]"},
        {{1280, 1024, 16, {60, 0, 1280, 1024}}, "1280x1024 (16bpp) [ 作業領域 (60,0)-(1280,1024) ]"},
        {{1600, 1200, 24, {-1600, 0, 0, 1170}}, "1600x1200 (24bpp) [ 作業領域 (-1600,0)-(0,1170) ]"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Value);
        EXPECT_EQ(Take(AppendScreenLine(nullptr, row.Screen)), std::string("\r\n画面         :") + row.Value);
    }
}

TEST(AppendDateLine, PadsWithBlanksAndZerosAndNamesEveryWeekday) {
    // Month, day and hour are padded with blanks to two places, minute and second with zeros to
    // two, milliseconds with zeros to three: 7 ms is 007. A weekday above 6 leaves the parentheses
    // empty but keeps them.
    static const struct {
        SYSTEMTIME Time;
        const char* Value;
    } cases[] = {
        {Time(2002, 7, 4, 4, 13, 5, 9, 42), " 2002/ 7/ 4(木) 13:05:09.042\r\n"},
        {Time(2002, 7, 7, 0, 0, 0, 0, 0), " 2002/ 7/ 7(日)  0:00:00.000\r\n"},
        {Time(2002, 7, 8, 1, 9, 30, 1, 7), " 2002/ 7/ 8(月)  9:30:01.007\r\n"},
        {Time(2002, 7, 9, 2, 10, 0, 59, 100), " 2002/ 7/ 9(火) 10:00:59.100\r\n"},
        {Time(2002, 7, 10, 3, 12, 0, 0, 500), " 2002/ 7/10(水) 12:00:00.500\r\n"},
        {Time(2002, 7, 12, 5, 18, 45, 0, 1), " 2002/ 7/12(金) 18:45:00.001\r\n"},
        {Time(2002, 7, 13, 6, 7, 7, 7, 70), " 2002/ 7/13(土)  7:07:07.070\r\n"},
        {Time(1999, 12, 31, 5, 23, 59, 59, 999), " 1999/12/31(金) 23:59:59.999\r\n"},
        // A record from elsewhere than GetLocalTime: no weekday, and nothing
        // read past the table.
        {Time(2002, 7, 4, 7, 13, 5, 9, 42), " 2002/ 7/ 4() 13:05:09.042\r\n"},
        {Time(2002, 7, 4, 0xFFFF, 13, 5, 9, 42), " 2002/ 7/ 4() 13:05:09.042\r\n"},
        // a record from elsewhere with a weekday past Saturday: no name
        {Time(2002, 7, 14, 7, 0, 0, 0, 0), " 2002/ 7/14()  0:00:00.000\r\n"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Value);
        EXPECT_EQ(Take(AppendDateLine(nullptr, row.Time)), std::string("\r\n日付時刻     :") + row.Value);
    }
}

// The index is SYSTEMTIME's wDayOfWeek, 0 for Sunday. The length check also notices a table
// compiled to UTF-8, where each of these kanji would take three bytes.
TEST(WeekdayNames, OneKanjiFromSunday) {
    static const char* const expected[7] = {"日", "月", "火", "水", "木", "金", "土"};
    for (int day = 0; day < 7; ++day) {
        SCOPED_TRACE(day);
        EXPECT_STREQ(WeekdayNames[day], expected[day]);
        EXPECT_EQ(std::strlen(WeekdayNames[day]), 2u);
    }
}

// A 512 MB machine with a 1024x768 screen, on 4 July 2002.
class ResourceLinesTest : public testing::Test {
protected:
    // Each test gets its own fixture object, so flags changed in one test do not reach the next.
    void SetUp() override {
        record = {};
        record.Memory.Physical = {314572800, 536334336};
        record.Memory.PageFile = {1073741824, 1610612736};
        record.Memory.Virtual = {2093056000, 2147352576};
        record.Memory.Load = 5;
        record.Screen = {1024, 768, 32, {0, 0, 1024, 740}};
        record.HasComputerName = true;
        std::strcpy(record.ComputerName, "PC-VELK");
        record.HasUserName = true;
        std::strcpy(record.UserName, "tanaka");
        record.LocalTime = Time(2002, 7, 4, 4, 13, 5, 9, 42);
    }

    // The pieces in the order they are appended.
    static std::vector<std::string> Pieces() {
        // One element stands for one append, and so for one allocation. Merging or splitting
        // elements would leave the joined text the same but break the test that fails the k-th
        // allocation. The lone CR LF makes the empty line before the date.
        return {
            "\r\n物理メモリ残 :",
            "   314,572,800 /   536,334,336 バイト(  300/  511MB)",
            "\r\nスワップ残   :",
            " 1,073,741,824 / 1,610,612,736 バイト( 1024/ 1536MB)",
            "\r\n仮想メモリ残 :",
            " 2,093,056,000 / 2,147,352,576 バイト( 1996/ 2047MB)",
            "\r\nメモリ使用率 :",
            "  5%",
            "\r\n画面         :",
            "1024x768 (32bpp) ",
            "[ 作業領域 (0,0)-(1024,740) ]",
            "\r\nマシン名     :",
            "PC-VELK",
            "\r\n使用者名     :",
            "tanaka",
            "\r\n",
            "\r\n日付時刻     :",
            " 2002/ 7/ 4(木) 13:05:09.042\r\n",
        };
    }

    static std::string Join(const std::vector<std::string>& pieces) {
        std::string s;
        for (const auto& piece : pieces) s += piece;
        return s;
    }

    ResourceRecord record;
};

TEST_F(ResourceLinesTest, WritesTheWholeBlockByteForByte) {
    const std::string text = Take(WriteResourceLines(nullptr, record));
    EXPECT_EQ(text, Join(Pieces()));

    // Every labelled line has its colon after 13 bytes of label.
    std::size_t start = 0;
    // Each round steps past one CR LF to the start of a line. Two starts carry no label and are
    // skipped: the empty line before the date, where the next CR LF follows at once, and the end
    // of the text after the last CR LF.
    while ((start = text.find("\r\n", start)) != std::string::npos) {
        start += 2;
        const std::size_t end = text.find("\r\n", start);
        if (end == start || start == text.size()) continue;
        SCOPED_TRACE(text.substr(start, end - start));
        // The label takes offsets 0 to 12. The computer name's, for example, is four characters of
        // two bytes and five blanks.
        EXPECT_EQ(text[start + 13], ':');
    }

    // The block ends with the milliseconds' last digit and the only CR LF
    // that closes a line.
    ASSERT_GE(text.size(), 3u);
    // The length assertion keeps size() - 3 from wrapping around on a shorter text, which would
    // make substr throw.
    EXPECT_EQ(text.substr(text.size() - 3), "2\r\n");
}

TEST_F(ResourceLinesTest, AFailedNameLeavesOnlyItsLineOut) {
    // Each Missing string begins with its line's own CR LF and stops before the next one, so
    // erasing it joins the neighbouring lines cleanly. The last row can be erased in one go
    // because the two name lines are adjacent.
    static const struct {
        bool HasComputerName;
        bool HasUserName;
        const char* Missing;
    } cases[] = {
        {false, true, "\r\nマシン名     :PC-VELK"},
        {true, false, "\r\n使用者名     :tanaka"},
        {false, false, "\r\nマシン名     :PC-VELK\r\n使用者名     :tanaka"},
    };
    const std::string full = Join(Pieces());
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Missing);
        // Only the flags change; both buffers still hold their names. The flag alone must
        // therefore decide whether a line appears.
        record.HasComputerName = row.HasComputerName;
        record.HasUserName = row.HasUserName;
        std::string expected = full;
        expected.erase(expected.find(row.Missing), std::strlen(row.Missing));
        EXPECT_EQ(Take(WriteResourceLines(nullptr, record)), expected);
    }
}

TEST_F(ResourceLinesTest, AFailedAllocationDropsExactlyOnePiece) {
    const std::vector<std::string> pieces = Pieces();
    // k counts allocations from 1, so it matches pieces[k - 1]. With k = 1 the text is still null
    // after the failure and the second piece starts it; with k = 10 only the resolution and depth
    // go, and the work area follows the label directly.
    for (std::size_t k = 1; k <= pieces.size(); ++k) {
        SCOPED_TRACE(pieces[k - 1]);
        // Made anew in each round, so that the count of requests starts over and k means the same
        // piece every time.
        CountingHeap heap;
        heap.FailOnly(static_cast<unsigned>(k));
        std::vector<std::string> kept = pieces;
        kept.erase(kept.begin() + (k - 1));
        EXPECT_EQ(Take(WriteResourceLines(nullptr, record)), Join(kept));
        // Checked after Take has finished with the text, so a block still alive here would be a
        // leak on the failure path.
        EXPECT_EQ(heap.Outstanding(), 0);
    }
}

}  // namespace
}  // namespace velk
