#include <gtest/gtest.h>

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
// 0x80-0xFC.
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
        {"a final lone lead byte", "ABC\x83", "ABC?"},
        {"the first and last lead bytes alone", "\x81", "?"},
        {"0x9F alone", "\x9f", "?"},
        {"0xE0 alone", "\xe0", "?"},
        {"0xFC alone", "\xfc", "?"},
        {"a full double-byte pair at the end", "ABC\x83\x40", "ABC\x83\x40"},
        // 東京: 0x93 0x8C 0x8B 0x9E, trail bytes in the lead bytes' range.
        {"kanji whose trail bytes look like lead bytes", "\x93\x8c\x8b\x9e", "\x93\x8c\x8b\x9e"},
        // 表 ends in 0x5C, 0x7E and 0xFC end others.
        {"trail bytes 0x5C, 0x7E and 0xFC", "\x95\x5c\x81\x7e\xfc\xfc", "\x95\x5c\x81\x7e\xfc\xfc"},
        {"a pair, then a lead byte alone", "\x81\x81\x81", "\x81\x81?"},
        // e-acute of code page 1252 before the report's CR LF.
        {"a lead byte before CR", "jos\xe9\r\n", "jos???"},
        {"a lead byte before a blank", "\x81 x", "? x"},
        {"a lead byte before DEL, which ends no pair", "\x81\x7f", "?\x7f"},
        {"a lead byte before 0xFD, which ends no pair", "\x81\xfd", "?\xfd"},
        {"a lead byte before a control byte", "\x88\x1b", "?\x1b"},
        // The text ends at its zero: the byte after it is no trail byte of
        // the text, and is left alone.
        {"a lead byte before a NUL", std::string("ab\x83\0\x40\r", 6), std::string("ab?\0\x40\r", 6)},
        {"single-byte katakana and bytes that begin nothing", "\xb1\xdf\xa0\x80\xfd\xfe\xff",
         "\xb1\xdf\xa0\x80\xfd\xfe\xff"},
        {"other control bytes stay", "\t\x1b\x0b\x0c\x7f", "\t\x1b\x0b\x0c\x7f"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Label);
        std::string text = row.Text;
        GuardOutsideText(&text[0]);
        EXPECT_EQ(text, row.Guarded);
    }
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
