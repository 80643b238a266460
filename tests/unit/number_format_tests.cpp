#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "report/number_format.h"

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

TEST(FormatUnsigned, PlainDecimalAndOverwrittenByTheNextCall) {
    const char* zero = FormatUnsigned(0);
    EXPECT_STREQ(zero, "0");
    const char* largest = FormatUnsigned(4294967295u);
    EXPECT_STREQ(largest, "4294967295");
    EXPECT_EQ(zero, largest);
}

}  // namespace
}  // namespace velk
