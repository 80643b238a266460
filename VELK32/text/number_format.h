// Number texts for the report lines. Each result is a value of the caller's
// own, so the formatters keep nothing between calls: any number of results
// stay valid together, and reports on several threads need no lock for them.
#pragma once

#include <cstdint>

namespace velk {

// The text of one number, NUL-terminated in Text.
struct NumberText {
    // The largest 64-bit count grouped: 20 digits, 6 commas and the NUL.
    char Text[27];
};

// The value in plain decimal, as "%u" gives it.
NumberText FormatUnsigned(std::uint32_t value);

// The same for a 64-bit value.
NumberText FormatUnsigned64(std::uint64_t value);

// The value in decimal with a comma between groups of three digits.
NumberText FormatGrouped(std::uint32_t value);

// The same for a 64-bit count.
NumberText FormatGrouped64(std::uint64_t value);

}  // namespace velk
