// Selections of the viewer's edit control mapped onto the report's bytes.
#include <gtest/gtest.h>

#include "report_selection.h"

namespace {

// 表 is 0x95 0x5C: its second byte is a backslash, which a scan that reads
// single bytes takes for a character of its own.
//   bytes:  A  B  CR LF [表 表] [示 示] C
//   offset: 0  1  2  3   4  5   6  7   8
//   UTF-16: 0  1  2  3   4      5      6
const char Report[] = "AB\r\n表示C";
const DWORD ReportLength = sizeof Report - 1;

struct SelectionCase {
    const char* Label;
    SelectionUnit Unit;
    DWORD Start, End;
    DWORD First, Last;  // the expected byte range [First, Last)
};

const SelectionCase Cases[] = {
    {"utf16 nothing selected at the start", SelectionInUtf16, 0, 0, 0, 0},
    {"utf16 nothing selected after the line break", SelectionInUtf16, 4, 4, 4, 4},
    {"utf16 two ASCII characters", SelectionInUtf16, 0, 2, 0, 2},
    {"utf16 the line break", SelectionInUtf16, 2, 4, 2, 4},
    {"utf16 one two-byte character", SelectionInUtf16, 4, 5, 4, 6},
    {"utf16 the character with the backslash byte and the next", SelectionInUtf16, 4, 6, 4, 8},
    {"utf16 to the end", SelectionInUtf16, 4, 7, 4, 9},
    {"utf16 past the end stops there", SelectionInUtf16, 5, 100, 6, 9},
    {"utf16 wholly past the end", SelectionInUtf16, 100, 200, 9, 9},
    {"utf16 selected backwards", SelectionInUtf16, 6, 4, 4, 8},
    {"bytes two ASCII characters", SelectionInBytes, 0, 2, 0, 2},
    {"bytes one whole two-byte character", SelectionInBytes, 4, 6, 4, 6},
    {"bytes starting on a trail byte grow to its lead", SelectionInBytes, 5, 6, 4, 6},
    {"bytes ending after a lead byte grow to its trail", SelectionInBytes, 4, 5, 4, 6},
    {"bytes splitting two characters grow at both ends", SelectionInBytes, 5, 7, 4, 8},
    {"bytes on the backslash byte alone take its character", SelectionInBytes, 5, 6, 4, 6},
    {"bytes nothing selected inside a character", SelectionInBytes, 5, 5, 4, 4},
    {"bytes past the end stop there", SelectionInBytes, 8, 100, 8, 9},
    {"bytes wholly past the end", SelectionInBytes, 100, 100, 9, 9},
    {"bytes selected backwards", SelectionInBytes, 7, 5, 4, 8},
};

TEST(SelectedBytes, MapsEachSelectionOntoWholeCharacters) {
    for (const SelectionCase& row : Cases) {
        SCOPED_TRACE(row.Label);
        const ByteRange range = SelectedBytes(Report, ReportLength, row.Start, row.End, row.Unit);
        EXPECT_EQ(range.First, row.First);
        EXPECT_EQ(range.End, row.Last);
    }
}

// 0xFC is the last lead byte of code page 932, of IBM's extension kanji
// (0xFC 0x4B the last of them), which an ANSI control on a single-byte code
// page shows as two characters: a selection of either half copies both.
//   bytes:  A [FC 4B] B
TEST(SelectedBytes, TheLastLeadByteHoldsItsTrailByte) {
    const char kanji[] =
        "A\xFC\x4B"
        "B";
    const struct {
        DWORD Start, End, First, Last;
    } Rows[] = {{1, 2, 1, 3}, {2, 3, 1, 3}, {0, 2, 0, 3}, {2, 4, 1, 4}};
    for (const auto& row : Rows) {
        const ByteRange range = SelectedBytes(kanji, 4, row.Start, row.End, SelectionInBytes);
        EXPECT_EQ(range.First, row.First) << row.Start << "-" << row.End;
        EXPECT_EQ(range.End, row.Last) << row.Start << "-" << row.End;
    }
    const ByteRange wide = SelectedBytes(kanji, 4, 1, 2, SelectionInUtf16);
    EXPECT_EQ(wide.First, 1u);
    EXPECT_EQ(wide.End, 3u) << "one UTF-16 unit for the kanji";
}

// A report cut after a lead byte (no report is, but the bytes are not ours
// to trust): the lone byte counts as one character and nothing runs past
// the end.
TEST(SelectedBytes, ALoneLeadByteAtTheEndIsOneCharacter) {
    const char cut[] = "A\x95";
    for (SelectionUnit unit : {SelectionInUtf16, SelectionInBytes}) {
        const ByteRange range = SelectedBytes(cut, 2, 1, 2, unit);
        EXPECT_EQ(range.First, 1u);
        EXPECT_EQ(range.End, 2u);
    }
}

}  // namespace
