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
// The block after the table: leaf 1 ECX and leaf 7 subleaf 0 EBX.
extern const char* const ExpectedEcxNames[ExpectedFlagBits];
extern const char* const ExpectedLeaf7Names[ExpectedFlagBits];

// The heading lines (after the empty line) of the five layouts.
extern const std::string ExpectedSingleColumnHeading;
extern const std::string ExpectedIntelHeading;
extern const std::string ExpectedAmdHeading;
extern const std::string ExpectedCyrixHeading;
extern const std::string ExpectedUnnamedHeading;
// The block's heading line: leaf 1 ECX alone, or with leaf 7 beside it.
extern const std::string ExpectedEcxHeading;
extern const std::string ExpectedEcxLeaf7Heading;

// One column of a row without its value: the bit number in two places, a
// hyphen, the name padded with blanks to 32 bytes and the colon.
std::string ExpectedFlagField(int bit, const char* name);

}  // namespace velk::test
