#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "text/number_format.h"

namespace velk {
namespace {

TEST(FormatGrouped, GroupsByThreeWithoutBlanks) {
    static const struct {
        std::uint32_t Value;
        const char* Expected;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {12345, "12,345"},
        {999999, "999,999"},
        {1000000, "1,000,000"},
        {1234567, "1,234,567"},
        {314572800, "314,572,800"},
        {1000000000, "1,000,000,000"},
        {4294967295u, "4,294,967,295"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Value);
        EXPECT_STREQ(FormatGrouped(row.Value), row.Expected);
    }
}

TEST(FormatGrouped, TwoResultsStayValidAndTheThirdOverwritesTheFirst) {
    const char* first = FormatGrouped(1000);
    const char* second = FormatGrouped(2000000);
    EXPECT_NE(first, second);
    EXPECT_STREQ(first, "1,000");
    EXPECT_STREQ(second, "2,000,000");

    const char* third = FormatGrouped(3);
    EXPECT_STREQ(second, "2,000,000");
    EXPECT_STREQ(third, "3");
    // The third call fills the first call's buffer again: both texts end at
    // the same place, so the first one's last digit is gone.
    EXPECT_EQ(third, first + 4);
    EXPECT_STRNE(first, "1,000");
}

TEST(FormatGrouped, ResultEndsAtTheBufferTail) {
    // Whatever the length, the NUL sits at the same place in its buffer.
    const char* longest = FormatGrouped(4294967295u);
    FormatGrouped(0);
    const char* shortest = FormatGrouped(5);
    EXPECT_EQ(longest + 12, shortest);
}

TEST(FormatGrouped64, GroupsEvery64BitCount) {
    static const struct {
        std::uint64_t Value;
        const char* Expected;
    } cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {4294967295u, "4,294,967,295"},
        {4294967296ull, "4,294,967,296"},
        {25769803776ull, "25,769,803,776"},
        {99999999999ull, "99,999,999,999"},
        {100000000000ull, "100,000,000,000"},
        {99999999999999ull, "99,999,999,999,999"},
        {10000000000000000000ull, "10,000,000,000,000,000,000"},
        {18446744073709551615ull, "18,446,744,073,709,551,615"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Expected);
        EXPECT_STREQ(FormatGrouped64(row.Value), row.Expected);
    }
}

TEST(FormatGrouped64, SharesTheAlternatingBuffersWithFormatGrouped) {
    // A 32-bit and a 64-bit result used together, as one memory line may.
    const char* narrow = FormatGrouped(536334336);
    const char* wide = FormatGrouped64(8589934592ull);
    EXPECT_STREQ(narrow, "536,334,336");
    EXPECT_STREQ(wide, "8,589,934,592");

    // The third call fills the first call's buffer again.
    const char* third = FormatGrouped64(18446744073709551615ull);
    EXPECT_STREQ(wide, "8,589,934,592");
    EXPECT_STREQ(third, "18,446,744,073,709,551,615");
    EXPECT_STRNE(narrow, "536,334,336");
}

TEST(FormatUnsigned, PlainDecimalAndOverwrittenByTheNextCall) {
    const char* zero = FormatUnsigned(0);
    EXPECT_STREQ(zero, "0");
    const char* largest = FormatUnsigned(4294967295u);
    EXPECT_STREQ(largest, "4294967295");
    EXPECT_EQ(zero, largest);
}

}  // namespace
}  // namespace velk
