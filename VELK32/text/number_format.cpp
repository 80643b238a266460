#include "text/number_format.h"

#include <windows.h>

namespace velk {

namespace {

// Both grouped formatters share the two buffers and the toggle, so any two
// results, of either width, can go into one format call together.
char UnsignedBuffer[16];
char GroupedBuffers[2][32];
unsigned char GroupedToggle;

// The grouped text is written leftwards from a fixed end, so it occupies the
// tail of its buffer. A 32-bit count (10 digits, 13 characters) ends with
// its NUL at 13; a 64-bit count (20 digits, 26 characters) at 26.
constexpr int GroupedNulPosition32 = 13;
constexpr int FormattedWidth32 = 10;
constexpr int GroupedNulPosition64 = 26;
constexpr int FormattedWidth64 = 20;

// Walks the right-aligned, blank-padded digits of formatted from the right,
// copying them leftwards into the next grouped buffer with a comma before
// every fourth digit, and returns the first character written.
const char* GroupDigits(const char* formatted, int width, int nulPosition) {
    char* buffer = GroupedBuffers[GroupedToggle];
    GroupedToggle ^= 1;

    int position = nulPosition;
    buffer[position] = '\0';
    for (int digits = 1; digits <= width; ++digits) {
        const int source = width - digits;
        buffer[--position] = formatted[source];
        if (source == 0 || formatted[source - 1] == ' ') break;
        if (digits % 3 == 0) buffer[--position] = ',';
    }
    return buffer + position;
}

}  // namespace

const char* FormatUnsigned(std::uint32_t value) {
    wsprintfA(UnsignedBuffer, "%u", static_cast<unsigned>(value));
    return UnsignedBuffer;
}

const char* FormatGrouped(std::uint32_t value) {
    char formatted[16];
    wsprintfA(formatted, "%10lu", static_cast<unsigned long>(value));
    return GroupDigits(formatted, FormattedWidth32, GroupedNulPosition32);
}

const char* FormatGrouped64(std::uint64_t value) {
    // wsprintfA has no 64-bit conversion on every Windows the library runs
    // on, so the digits are made here, right-aligned in 20 places as "%20"
    // would give them.
    char formatted[FormattedWidth64 + 1];
    int position = FormattedWidth64;
    formatted[position] = '\0';
    do {
        formatted[--position] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (position > 0) formatted[--position] = ' ';
    return GroupDigits(formatted, FormattedWidth64, GroupedNulPosition64);
}

}  // namespace velk
