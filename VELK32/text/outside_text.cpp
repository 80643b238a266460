#include "text/outside_text.h"

#include <cstring>

#include "text/cp932_assigned_pairs.h"

namespace velk {

namespace {

constexpr char Replacement = '?';

// Printable ASCII and the single-byte katakana.
bool IsShownSingleByte(unsigned char byte) {
    return (byte >= 0x20 && byte <= 0x7E) || (byte >= 0xA1 && byte <= 0xDF);
}

}  // namespace

bool IsCp932LeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

bool IsCp932TrailByte(unsigned char byte) { return byte >= 0x40 && byte <= 0xFC && byte != 0x7F; }

void GuardOutsideText(char* text) {
    for (char* at = text; *at != '\0'; ++at) {
        const unsigned char byte = static_cast<unsigned char>(at[0]);
        if (IsCp932LeadByte(byte)) {
            const unsigned char next = static_cast<unsigned char>(at[1]);
            if (IsCp932TrailByte(next) && IsCp932AssignedPair(byte, next)) {
                ++at;  // the pair stands
            } else {
                // Alone, it would take the next byte with it, whatever that
                // is; the next byte is read on its own instead.
                *at = Replacement;
            }
        } else if (!IsShownSingleByte(byte)) {
            *at = Replacement;
        }
    }
}

ReportText AppendOutsideText(ReportText text, const char* piece) {
    const std::size_t before = text != nullptr ? std::strlen(text) : 0;
    text = AppendText(text, piece);
    // When the piece found no memory the text is as it was, and its end is
    // all there is to guard.
    if (text != nullptr) GuardOutsideText(text + before);
    return text;
}

}  // namespace velk
