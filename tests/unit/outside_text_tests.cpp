#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "support/counting_heap.h"
#include "text/memory.h"
#include "text/outside_text.h"

namespace velk {
namespace {

std::string Take(ReportText text) {
    std::string s = text != nullptr ? text : "";
    FreeMemory(text);
    return s;
}

// The guard over texts from outside, byte by byte as code page 932 reads
// them: lead bytes 0x81-0x9F and 0xE0-0xFC, trail bytes 0x40-0x7E and
// 0x80-0xFC; a pair stays only where code page 932 names a character, and a
// lead byte that begins none becomes '?' and leaves the next byte to itself.
TEST(GuardOutsideText, CaseTable) {
    static const struct {
        const char* Label;
        std::string Text;  // may hold a zero before its end
        std::string Guarded;
    } cases[] = {
        {"plain ASCII", "PC-VELK 0123 ~!@#$%^&*()_+", "PC-VELK 0123 ~!@#$%^&*()_+"},
        {"the empty text", "", ""},
        {"CR", "ab\rc", "ab?c"},
        {"LF", "ab\nc", "ab?c"},
        {"CR LF", "ab\r\nEVIL :x", "ab??EVIL :x"},
        {"CR and LF at both ends", "\r\nx\n\r", "??x??"},
        {"every other control byte and DEL",
         "\x01\x02\x03\x04\x05\x06\x07\x08\t\x0b\x0c\x0e\x0f\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1a"
         "\x1b\x1c\x1d\x1e\x1f\x7f",
         std::string(30, '?')},
        {"a terminal's escape sequence", "name\x1b[2J\x1b]0;x\x07", "name?[2J?]0;x?"},
        {"blank and tilde, the ends of printable ASCII", " ~", " ~"},
        {"single-byte katakana from 0xA1 to 0xDF", "\xa1\xb1\xdf", "\xa1\xb1\xdf"},
        {"0x80, 0xA0 and 0xFD-0xFF, which no reader agrees on", "\x80\xa0\xfd\xfe\xff", "?????"},
        {"a final lone lead byte", "ABC\x83", "ABC?"},
        {"the first and last lead bytes alone", "\x81", "?"},
        {"0x9F alone", "\x9f", "?"},
        {"0xE0 alone", "\xe0", "?"},
        {"0xFC alone", "\xfc", "?"},
        {"a full double-byte pair at the end", "ABC\x83\x40", "ABC\x83\x40"},
        // 東京: 0x93 0x8C 0x8B 0x9E, trail bytes in the lead bytes' range.
        {"kanji whose trail bytes look like lead bytes", "\x93\x8c\x8b\x9e", "\x93\x8c\x8b\x9e"},
        // 表 ends in 0x5C, × in 0x7E.
        {"trail bytes 0x5C and 0x7E", "\x95\x5c\x81\x7e", "\x95\x5c\x81\x7e"},
        {"a pair, then a lead byte alone", "\x81\x81\x81", "\x81\x81?"},
        // e-acute of code page 1252 before the report's CR LF.
        {"a lead byte before CR", "jos\xe9\r\n", "jos???"},
        {"a lead byte before a blank", "\x81 x", "? x"},
        {"a lead byte before DEL, which ends no pair", "\x81\x7f", "??"},
        {"a lead byte before 0xFD, which ends no pair", "\x81\xfd", "??"},
        {"a lead byte before a control byte", "\x88\x1b", "??"},
        // 0x81 0xB1 names nothing: the katakana stays.
        {"a lead byte before single-byte katakana that it pairs with to nothing", "\x81\xb1", "?\xb1"},
        // The text ends at its zero: the byte after it is no trail byte of
        // the text, and is left alone.
        {"a lead byte before a NUL", std::string("ab\x83\0\x40\r", 6), std::string("ab?\0\x40\r", 6)},

        // Pairs at the edges of the assigned ranges: kept, or a '?' for the
        // lead byte and the trail byte read on its own.
        {"0x81 0x40, the ideographic blank", "\x81\x40", "\x81\x40"},
        {"0x81 0xAC kept, 0x81 0xAD-0xB7 not", "\x81\xac\x81\xad\x81\xb7\x81\xb8",
         "\x81\xac?\xad?\xb7\x81\xb8"},
        {"0x81 0xFC kept, 0x81 0xF8 not", "\x81\xfc\x81\xf8", "\x81\xfc??"},
        {"the full-width digits 0x82 0x4F-0x58 and their neighbours", "\x82\x4e\x82\x4f\x82\x58\x82\x59",
         "?N\x82\x4f\x82\x58?Y"},
        {"hiragana 0x82 0x9F-0xF1 and past them", "\x82\x9f\x82\xf1\x82\xf2", "\x82\x9f\x82\xf1??"},
        {"katakana end at 0x83 0x96", "\x83\x96\x83\x97", "\x83\x96??"},
        {"Cyrillic ends at 0x84 0xBE", "\x84\xbe\x84\xbf", "\x84\xbe?\xbf"},
        {"rows 0x85 and 0x86 hold nothing", "\x85\x40\x86\x40", "?@?@"},
        {"circled numbers 0x87 0x40-0x5D, a gap at 0x87 0x5E", "\x87\x40\x87\x5d\x87\x5e\x87\x5f",
         "\x87\x40\x87\x5d?^\x87\x5f"},
        {"0x87 0x76-0x7D empty, 0x87 0x7E-0x9C kept", "\x87\x75\x87\x76\x87\x7d\x87\x7e\x87\x9c\x87\x9d",
         "\x87\x75?v?}\x87\x7e\x87\x9c??"},
        {"kanji begin at 0x88 0x9F", "\x88\x40\x88\x9f\x88\x9e", "?@\x88\x9f??"},
        {"level 1 ends at 0x98 0x72, level 2 begins at 0x98 0x9F", "\x98\x72\x98\x73\x98\x9f\x98\x9e",
         "\x98\x72?s\x98\x9f??"},
        {"0x9F 0xFC and 0xE0 0x40 across the gap of lead bytes", "\x9f\xfc\xe0\x40", "\x9f\xfc\xe0\x40"},
        {"level 2 ends at 0xEA 0xA4", "\xea\xa4\xea\xa5", "\xea\xa4?\xa5"},
        {"rows 0xEB and 0xEC hold nothing", "\xeb\x40\xec\xfc", "?@??"},
        {"NEC-selected rows 0xED and 0xEE, a gap at 0xEE 0xED-0xEE",
         "\xed\x40\xee\xec\xee\xef\xee\xfc\xee\xed", "\xed\x40\xee\xec\xee\xef\xee\xfc??"},
        {"row 0xEF holds nothing", "\xef\x40", "?@"},
        {"the user-defined rows 0xF0-0xF9", "\xf0\x40\xf5\x80\xf9\x7e", "?@???~"},
        {"IBM rows 0xFA to 0xFC 0x4B", "\xfa\x40\xfb\xfc\xfc\x4b\xfc\x4c", "\xfa\x40\xfb\xfc\xfc\x4b?L"},
        {"0xFC 0xFC", "\xfc\xfc", "??"},

        // One '?' per pair that names nothing; no neighbour is lost with it.
        {"a valid pair after an invalid one", "\x85\x40\x82\xa0", "?@\x82\xa0"},
        {"a valid pair inside an invalid one", "\x85\x82\xa0", "?\x82\xa0"},
        {"an invalid pair after a valid one", "\x82\xa0\xeb\x40", "\x82\xa0?@"},
        {"u-umlaut of code page 1252 before a letter", "M\xfcnchen", "M?nchen"},
        {"a pair that names a character is read as one", "\x81\x82\xa0", "\x81\x82?"},
        {"a lone lead byte before a pair", "\x81\x0d\x93\x8c", "??\x93\x8c"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Label);
        std::string text = row.Text;
        GuardOutsideText(&text[0]);
        EXPECT_EQ(text, row.Guarded);
    }
}

// Every pair that the guard keeps is one that Windows' own conversion of code
// page 932 turns into one character when asked to refuse what it does not
// know, and every pair that it converts the guard keeps, but for the
// user-defined rows 0xF0-0xF9, which it turns into private-use characters.
TEST(GuardOutsideText, KeepsThePairsThatWindowsConverts) {
    int kept = 0;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!IsCp932LeadByte(static_cast<unsigned char>(lead))) continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (trail == 0x7F) continue;
            char text[3] = {static_cast<char>(lead), static_cast<char>(trail), '\0'};
            WCHAR wide[4] = {};
            const bool converted = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, text, 2, wide, 4) == 1;
            const bool userDefined = lead >= 0xF0 && lead <= 0xF9;
            GuardOutsideText(text);
            const bool guardKept = text[0] == static_cast<char>(lead) && text[1] == static_cast<char>(trail);
            if (guardKept) ++kept;
            EXPECT_EQ(guardKept, converted && !userDefined) << std::hex << lead << " " << trail;
            if (userDefined) {
                EXPECT_TRUE(converted && wide[0] >= 0xE000 && wide[0] <= 0xF8FF);
            }
            if (!guardKept) {
                EXPECT_EQ(text[0], '?');
            }
        }
    }
    // 9,604 pairs convert; the ten user-defined rows hold 1,880 of them.
    EXPECT_EQ(kept, 9604 - 1880);
}

// The piece is guarded as a text of its own; what the report held before
// stays as it was, and a shortage of memory leaves both as they were.
TEST(AppendOutsideText, GuardsThePieceAndOnlyThePiece) {
    static const struct {
        const char* Label;
        const char* Before;  // null: a new text
        const char* Piece;
        const char* Result;
    } cases[] = {
        {"a new text", nullptr, "ab\r\nEVIL :x", "ab??EVIL :x"},
        {"the report's own CR LF before the piece stays", "\r\nラベル :", "jos\xe9", "\r\nラベル :jos?"},
        {"the piece's lead byte is not paired with the report's next piece", "x", "\x83", "x?"},
        {"a pair that ends the report stays", "\x83\x40", "\x40\r", "\x83\x40\x40?"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Label);
        ReportText text = row.Before != nullptr ? DuplicateText(row.Before) : nullptr;
        EXPECT_EQ(Take(AppendOutsideText(text, row.Piece)), row.Result);
    }

    test::CountingHeap heap;
    ReportText text = DuplicateText("\r\nラベル :");
    heap.FailFrom(heap.Requests() + 1);
    text = AppendOutsideText(text, "\r\n");
    EXPECT_EQ(Take(text), "\r\nラベル :");
    EXPECT_EQ(Take(AppendOutsideText(nullptr, "\r\n")), "");
    EXPECT_EQ(heap.Outstanding(), 0);
}

}  // namespace
}  // namespace velk
