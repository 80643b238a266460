#include "report/number_format.h"

#include <windows.h>

namespace velk {

namespace {

char UnsignedBuffer[16];
char GroupedBuffers[2][16];
unsigned char GroupedToggle;

// The grouped text is written leftwards from a fixed end, so it occupies the
// tail of its buffer: NUL at 13, last digit at 12.
constexpr int GroupedNulPosition = 13;
constexpr int FormattedWidth = 10;

}  // namespace

const char* FormatUnsigned(std::uint32_t value) {
    wsprintfA(UnsignedBuffer, "%u", static_cast<unsigned>(value));
    return UnsignedBuffer;
}

const char* FormatGrouped(std::uint32_t value) {
    char formatted[16];
    wsprintfA(formatted, "%10lu", static_cast<unsigned long>(value));

    char* buffer = GroupedBuffers[GroupedToggle];
    GroupedToggle ^= 1;

    int position = GroupedNulPosition;
    buffer[position] = '\0';
    for (int digits = 1; digits <= FormattedWidth; ++digits) {
        const int source = FormattedWidth - digits;
        buffer[--position] = formatted[source];
        if (source == 0 || formatted[source - 1] == ' ') break;
        if (digits % 3 == 0) buffer[--position] = ',';
    }
    return buffer + position;
}

}  // namespace velk
