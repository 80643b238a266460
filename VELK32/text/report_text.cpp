/*
 * Grows the report by copying: an append takes a block for both strings and one NUL, and releases
 * the old block only once the new one is obtained.
 */
#include "text/report_text.h"

#include <cstdint>
#include <cstring>

#include "text/memory.h"

namespace velk {

ReportText DuplicateText(const char* source) {
    const std::uint32_t size = static_cast<std::uint32_t>(std::strlen(source)) + 1;
    char* copy = static_cast<char*>(AllocMemory(size));
    if (copy != nullptr) std::memcpy(copy, source, size);
    return copy;
}

ReportText AppendText(ReportText text, const char* piece) {
    if (text == nullptr) return DuplicateText(piece);

    const std::uint32_t textLength = static_cast<std::uint32_t>(std::strlen(text));
    const std::uint32_t pieceLength = static_cast<std::uint32_t>(std::strlen(piece));
    char* grown = static_cast<char*>(AllocMemory(textLength + pieceLength + 1));
    if (grown == nullptr) return text;

    std::memcpy(grown, text, textLength + 1);
    FreeMemory(text);
    // The piece must not point into the old text, whose block is already released here.
    std::memcpy(grown + textLength, piece, pieceLength + 1);
    return grown;
}

}  // namespace velk
