// The feature flag names as the report must show them, typed bit by bit
// apart from the product's tables, with the headings and the row layout
// that the flag table tests build their expected rows from.
#pragma once

#include <string>

namespace velk::test {

constexpr int ExpectedFlagBits = 32;

extern const char* const ExpectedStandardNames[ExpectedFlagBits];
extern const char* const ExpectedIntelNames[ExpectedFlagBits];
extern const char* const ExpectedAmdNames[ExpectedFlagBits];
extern const char* const ExpectedCyrixNames[ExpectedFlagBits];
extern const char* const ExpectedUnnamedNames[ExpectedFlagBits];

// The heading lines (after the empty line) of the five layouts.
extern const std::string ExpectedSingleColumnHeading;
extern const std::string ExpectedIntelHeading;
extern const std::string ExpectedAmdHeading;
extern const std::string ExpectedCyrixHeading;
extern const std::string ExpectedUnnamedHeading;

// One column of a row without its value: the bit number in two places, a
// hyphen, the name padded with blanks to 32 bytes and the colon.
std::string ExpectedFlagField(int bit, const char* name);

}  // namespace velk::test
