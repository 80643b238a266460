#include "text/number_format.h"

namespace velk {

namespace {

constexpr int MaximumDigits = 20;  // of a 64-bit count

// The decimal digits of value, a comma before every third one from the right
// when grouped. wsprintfA has no 64-bit conversion on every Windows the
// library runs on, so the digits are made here for both widths.
NumberText WriteDigits(std::uint64_t value, bool grouped) {
    char digits[MaximumDigits];  // lowest first
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);

    NumberText result;
    int at = 0;
    while (count > 0) {
        result.Text[at++] = digits[--count];
        if (grouped && count > 0 && count % 3 == 0) result.Text[at++] = ',';
    }
    result.Text[at] = '\0';
    return result;
}

}  // namespace

NumberText FormatUnsigned(std::uint32_t value) { return WriteDigits(value, false); }

NumberText FormatUnsigned64(std::uint64_t value) { return WriteDigits(value, false); }

NumberText FormatGrouped(std::uint32_t value) { return WriteDigits(value, true); }

NumberText FormatGrouped64(std::uint64_t value) { return WriteDigits(value, true); }

}  // namespace velk
