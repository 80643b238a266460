/*
 * Checks the formatters that turn unsigned numbers into decimal text, with commas between groups
 * of three digits or without. Tables of values pin the text at the points where a digit group
 * begins and at the largest 32-bit and 64-bit numbers. Two further tests hold several NumberText
 * results at once, first in one thread and then in three, to prove that no result is changed by a
 * later or simultaneous call.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "text/number_format.h"

namespace velk {
namespace {

// The pairs 999 and 1000, 999999 and 1000000 sit on both sides of a new comma. Inner groups keep
// their zeros: 1000 is "1,000".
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
        EXPECT_STREQ(FormatGrouped(row.Value).Text, row.Expected);
    }
}

// 4294967296 has 32 zero low bits, so a value cut to 32 bits would read "0". 10000000000000000000
// lies above the signed 64-bit range and would turn negative if handled as signed.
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
        EXPECT_STREQ(FormatGrouped64(row.Value).Text, row.Expected);
    }
}

TEST(FormatUnsigned, PlainDecimal) {
    static const struct {
        std::uint32_t Value;
        const char* Expected;
    } cases[] = {
        {0, "0"},
        {2, "2"},
        {1000, "1000"},
        {4294967295u, "4294967295"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Expected);
        EXPECT_STREQ(FormatUnsigned(row.Value).Text, row.Expected);
    }
}

// Results are the caller's own: any number of them stay valid together, of
// either formatter and width, as the memory line uses two in one format call.
TEST(NumberText, ResultsStayValidTogether) {
    const NumberText narrow = FormatGrouped(536334336);
    const NumberText wide = FormatGrouped64(8589934592ull);
    const NumberText largest = FormatGrouped64(18446744073709551615ull);
    const NumberText plain = FormatUnsigned(3);
    const NumberText zero = FormatGrouped(0);
    // Compared only after all five calls: with a buffer shared between them, the earlier texts
    // would read as a later one. The largest is 20 digits and 6 commas, 26 characters before the
    // closing zero.
    EXPECT_STREQ(narrow.Text, "536,334,336");
    EXPECT_STREQ(wide.Text, "8,589,934,592");
    EXPECT_STREQ(largest.Text, "18,446,744,073,709,551,615");
    EXPECT_STREQ(plain.Text, "3");
    EXPECT_STREQ(zero.Text, "0");
}

// Reports on several threads format their lines at once without a lock: no
// thread's number may turn up in another's text.
TEST(NumberText, ThreadsFormatAtOnce) {
    static const struct {
        std::uint64_t Value;
        const char* Grouped;
        const char* Plain;
    } threads[] = {
        {4294967295u, "4,294,967,295", "4294967295"},
        {7, "7", "7"},
        {1234567, "1,234,567", "1234567"},
    };
    // Atomic because the three threads may count at the same time.
    std::atomic<int> wrong{0};
    std::vector<std::thread> running;
    for (const auto& row : threads) {
        // Both captures are references: the rows are static, and the counter outlives the threads
        // because they are joined before the test returns.
        running.emplace_back([&row, &wrong] {
            for (int i = 0; i < 20000; ++i) {
                const NumberText grouped = FormatGrouped64(row.Value);
                // The cast loses nothing, as each value in the table fits in 32 bits.
                const NumberText plain = FormatUnsigned(static_cast<std::uint32_t>(row.Value));
                if (std::strcmp(grouped.Text, row.Grouped) != 0 || std::strcmp(plain.Text, row.Plain) != 0)
                    ++wrong;
            }
        });
    }
    // Joining comes before the counter is read, so it is final by then; destroying a thread that
    // is still joinable would end the program.
    for (std::thread& thread : running) thread.join();
    EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
}  // namespace velk
