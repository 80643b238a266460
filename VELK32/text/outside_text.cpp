#include "text/outside_text.h"

#include <cstring>

namespace velk {

namespace {

constexpr char Replacement = '?';

}  // namespace

bool IsCp932LeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

bool IsCp932TrailByte(unsigned char byte) { return byte >= 0x40 && byte <= 0xFC && byte != 0x7F; }

void GuardOutsideText(char* text) {
    for (char* at = text; *at != '\0'; ++at) {
        const unsigned char byte = static_cast<unsigned char>(*at);
        if (byte == '\r' || byte == '\n') {
            *at = Replacement;
        } else if (IsCp932LeadByte(byte)) {
            // The pair stands; a lead byte alone would take the next byte
            // with it, whatever that is.
            if (IsCp932TrailByte(static_cast<unsigned char>(at[1])))
                ++at;
            else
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
