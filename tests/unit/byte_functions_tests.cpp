// The images' own byte functions (startup/byte_functions.c), compiled for
// this program under other names (see the CMakeLists.txt beside it), so that
// the C runtime's functions of the program stay its own.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

extern "C" {
void* velk_memcpy(void* target, const void* source, std::size_t count);
void* velk_memmove(void* target, const void* source, std::size_t count);
void* velk_memset(void* target, int value, std::size_t count);
int velk_memcmp(const void* left, const void* right, std::size_t count);
std::size_t velk_strlen(const char* text);
int velk_strcmp(const char* left, const char* right);
}

namespace {

int Sign(int value) { return (value > 0) - (value < 0); }

TEST(ByteFunctions, MemcpyCopiesExactlyCountBytes) {
    for (std::size_t count : {0u, 1u, 7u}) {
        SCOPED_TRACE(count);
        char target[10] = "*********";
        EXPECT_EQ(velk_memcpy(target, "abcdefg", count), target);
        EXPECT_EQ(std::string(target), std::string("abcdefg", count) + std::string(9 - count, '*'));
    }
}

// Within one buffer, whichever way the two ranges overlap, the target gets
// the source's bytes as they were before the move.
TEST(ByteFunctions, MemmoveKeepsTheSourceWhereTheRangesOverlap) {
    static const struct {
        std::size_t To, From, Count;
        const char* After;
    } cases[] = {
        {2, 0, 5, "ababcdehij"},  // forward over itself
        {0, 2, 5, "cdefgfghij"},  // backward over itself
        {0, 5, 5, "fghijfghij"},  // side by side
        {3, 3, 4, "abcdefghij"},  // onto itself
        {1, 0, 0, "abcdefghij"},  // nothing
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.To << " <- " << row.From << " x" << row.Count);
        char buffer[16] = "abcdefghij";
        EXPECT_EQ(velk_memmove(buffer + row.To, buffer + row.From, row.Count), buffer + row.To);
        EXPECT_EQ(std::string(buffer, std::string(row.After).size()), row.After);
    }
}

// The value is taken as an unsigned char, as the C library's memset takes it.
TEST(ByteFunctions, MemsetFillsCountBytesWithTheValuesLowByte) {
    unsigned char buffer[6] = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(velk_memset(buffer + 1, 0x1C1, 4), buffer + 1);
    const unsigned char expected[6] = {1, 0xC1, 0xC1, 0xC1, 0xC1, 6};
    EXPECT_EQ(std::string(buffer, buffer + 6), std::string(expected, expected + 6));
    velk_memset(buffer, -1, 1);
    EXPECT_EQ(buffer[0], 0xFF);
    velk_memset(buffer, 0, 0);
    EXPECT_EQ(buffer[0], 0xFF);
}

// Bytes compare as unsigned values: a lead byte of code page 932 (0x82)
// is greater than any ASCII byte.
TEST(ByteFunctions, MemcmpAndStrcmpCompareUnsignedBytes) {
    static const struct {
        const char* Left;
        const char* Right;
        std::size_t Count;  // for memcmp
        int Sign;
    } cases[] = {
        {"abc", "abc", 4, 0},        {"abc", "abd", 3, -1}, {"abd", "abc", 3, 1}, {"\x82\xa0", "\x7f", 1, 1},
        {"\x7f", "\x82\xa0", 1, -1}, {"ab", "abc", 3, -1},  {"abc", "ab", 3, 1},  {"", "", 1, 0},
        {"xa", "ya", 0, 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << '"' << row.Left << "\" \"" << row.Right << '"');
        EXPECT_EQ(Sign(velk_memcmp(row.Left, row.Right, row.Count)), row.Sign);
        if (row.Count != 0) {
            EXPECT_EQ(Sign(velk_strcmp(row.Left, row.Right)), row.Sign);
        }
    }
}

TEST(ByteFunctions, StrlenCountsTheBytesBeforeTheZero) {
    EXPECT_EQ(velk_strlen(""), 0u);
    EXPECT_EQ(velk_strlen("a"), 1u);
    EXPECT_EQ(velk_strlen("\x83\x76\x83\x8d\0tail"), 4u);
}

}  // namespace
