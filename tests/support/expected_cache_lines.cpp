/*
 * Builds the text of the cache section that a test compares a report with, from three tables keyed
 * by descriptor byte. The two older tables hold complete literals; most rows of the later one are
 * put together by the four line builders at program start, so static initialisers in other source
 * files must not read it. ExpectedCacheList takes the caller's bytes one by one, asks the Cyrix
 * table first if that meaning is wanted, then the main table, then the later one, and appends the
 * line it finds. Each line brings its own leading line break, so the pieces join without
 * separators.
 */
#include "support/expected_cache_lines.h"

#include <gtest/gtest.h>

namespace velk::test {

// The first line break ends whatever stands before the section and the second leaves one empty
// line. None follows the colon, because each row starts with its own; one added here would put an
// empty line between the heading and the first row.
const char ExpectedCacheHeading[] = "\r\n\r\nキャッシュ情報:";

// clang-format off
const ExpectedCacheLine ExpectedCacheLines[] = {
    {0x01, "\r\n   命令TLB, 4K pages, 4-way set associative, 32エントリ"},
    {0x02, "\r\n   命令TLB, 4M pages, fully associative, 2エントリ"},
    {0x03, "\r\n   データTLB, 4K pages, 4-way set associative, 64エントリ"},
    {0x04, "\r\n   データTLB, 4M pages, 4-way set associative, 8エントリ"},
    {0x06, "\r\n   8KB命令キャッシュ, 4-way set associative, 32 byte line size"},
    {0x08, "\r\n   16KB命令キャッシュ, 4-way set associative, 32 byte line size"},
    {0x0A, "\r\n   8KBデータキャッシュ, 2-way set associative, 32 byte line size"},
    {0x0C, "\r\n   16KBデータキャッシュ, 4-way set associative, 32 byte line size"},
    {0x22, "\r\n   512K L3キャッシュ, 4-way, sectored, 64 byte line size"},
    {0x23, "\r\n   1MB L3キャッシュ, 8-way, sectored, 64 byte line size"},
    {0x25, "\r\n   2MB L3キャッシュ, 8-way, sectored, 64 byte line size"},
    {0x29, "\r\n   4MB L3キャッシュ, 8-way, sectored, 64 byte line size"},
    {0x39, "\r\n   128KB L2キャッシュ, 4-way, sectored, 64 byte line size"},
    {0x3C, "\r\n   256KB L2キャッシュ, 4-way, sectored, 64 byte line size"},
    {0x40, "\r\n   L2/L3キャッシュなし"},
    // no blank after the comma before "4-way" in this one line
    {0x41, "\r\n   統合キャッシュ, 32 byte cache line,4-way set associative, 128K"},
    {0x42, "\r\n   統合キャッシュ, 32 byte cache line, 4-way set associative, 256K"},
    {0x43, "\r\n   統合キャッシュ, 32 byte cache line, 4-way set associative, 512K"},
    {0x44, "\r\n   統合キャッシュ, 32 byte cache line, 4-way set associative, 1M"},
    {0x45, "\r\n   統合キャッシュ, 32 byte cache line, 4-way set associative, 2M"},
    {0x50, "\r\n   命令TLB, 4K, 2M or 4M pages, fully associative, 64エントリ"},
    {0x51, "\r\n   命令TLB, 4K, 2M or 4M pages, fully associative, 128エントリ"},
    {0x52, "\r\n   命令TLB, 4K, 2M or 4M pages, fully associative, 256エントリ"},
    {0x5B, "\r\n   データTLB, 4K or 4M pages, fully associative, 64エントリ"},
    {0x5C, "\r\n   データTLB, 4K or 4M pages, fully associative, 128エントリ"},
    {0x5D, "\r\n   データTLB, 4K or 4M pages, fully associative, 256エントリ"},
    {0x66, "\r\n   データキャッシュ, sectored, 64 byte cache line, 4 way set associative, 8K"},
    {0x67, "\r\n   データキャッシュ, sectored, 64 byte cache line, 4 way set associative, 16K"},
    {0x68, "\r\n   データキャッシュ, sectored, 64 byte cache line, 4 way set associative, 32K"},
    {0x70, "\r\n   命令トレースキャッシュ, 8 way set associative, 12K uOps"},
    {0x71, "\r\n   命令トレースキャッシュ, 8 way set associative, 16K uOps"},
    {0x72, "\r\n   命令トレースキャッシュ, 8 way set associative, 32K uOps"},
    {0x79, "\r\n   統合キャッシュ, sectored, 64 byte cache line, 8 way set associative, 128K"},
    {0x7A, "\r\n   統合キャッシュ, sectored, 64 byte cache line, 8 way set associative, 256K"},
    {0x7B, "\r\n   統合キャッシュ, sectored, 64 byte cache line, 8 way set associative, 512K"},
    {0x7C, "\r\n   統合キャッシュ, sectored, 64 byte cache line, 8 way set associative, 1M"},
    // Intel: second-level cache, 512 KB, 8-way set associative, 64-byte lines
    {0x80, "\r\n   統合キャッシュ, 64 byte cache line, 8 way set associative, 512K"},
    {0x82, "\r\n   統合キャッシュ, 32 byte cache line, 8 way set associative, 256K"},
    {0x83, "\r\n   統合キャッシュ, 32 byte cache line, 8 way set associative, 512K"},
    {0x84, "\r\n   統合キャッシュ, 32 byte cache line, 8 way set associative, 1M"},
    {0x85, "\r\n   統合キャッシュ, 32 byte cache line, 8 way set associative, 2M"},
};
// clang-format on

const std::size_t ExpectedCacheLineCount = sizeof ExpectedCacheLines / sizeof ExpectedCacheLines[0];

// clang-format off
const ExpectedCacheLine ExpectedCyrixCacheLines[] = {
    // Cyrix: TLB for 4 KB pages, 32 entries, 4-way set associative
    {0x70, "\r\n   統合TLB, 4K pages, 4-way set associative, 32エントリ"},
    // Cyrix: first-level cache, 16 KB, 4-way set associative, 16-byte lines
    {0x80, "\r\n   L1キャッシュ 4-way associative, 16byte/line"},
};
// clang-format on

const std::size_t ExpectedCyrixCacheLineCount =
    sizeof ExpectedCyrixCacheLines / sizeof ExpectedCyrixCacheLines[0];

// There is no blank between the size and the word for the cache. ("32KB", 8, 64), the row for
// 0x2C, gives "32KBデータキャッシュ, 8-way set associative, 64 byte line size" after the line break and
// three blanks. With ways 0 the middle part is "fully associative", not "0-way set associative".
// The size is copied in as typed, so it must carry its unit and must not be null.
std::string ExpectedDataCache(const char* size, unsigned ways, unsigned lineSize) {
    // The first literal has to become a std::string, because two character pointers cannot be
    // added; from there on each + joins text.
    return std::string("\r\n   ") + size + "データキャッシュ, " +
           (ways == 0 ? std::string("fully associative") : std::to_string(ways) + "-way set associative") +
           ", " + std::to_string(lineSize) + " byte line size";
}

// Same form as ExpectedDataCache, with only the word for the cache changed: ("32KB", 4, 64), the
// row for 0x09, gives "32KB命令キャッシュ, 4-way set associative, 64 byte line size". A change to the
// punctuation of one form usually belongs in the other as well.
std::string ExpectedInstructionCache(const char* size, unsigned ways, unsigned lineSize) {
    return std::string("\r\n   ") + size + "命令キャッシュ, " +
           (ways == 0 ? std::string("fully associative") : std::to_string(ways) + "-way set associative") +
           ", " + std::to_string(lineSize) + " byte line size";
}

// Here the associativity is the short "16-way", without "set associative", and the level stands
// between size and word: (3, "8MB", 16, 64), the row for 0x4B, gives "8MB L3キャッシュ, 16-way, 64 byte
// line size". The similar rows 0x22 to 0x3C of the main table also say "sectored", which this form
// cannot produce, so they stay literals.
std::string ExpectedUnifiedCache(unsigned level, const char* size, unsigned ways, unsigned lineSize) {
    // The blank before the L belongs to this form only; the data and instruction forms put their
    // word directly after the size.
    return std::string("\r\n   ") + size + " L" + std::to_string(level) + "キャッシュ, " +
           (ways == 0 ? std::string("fully associative") : std::to_string(ways) + "-way") + ", " +
           std::to_string(lineSize) + " byte line size";
}

// The word "pages" is added here, so the argument comes without it: (DTlb, "2M or 4M", 4, 32)
// gives "データTLB, 2M or 4M pages, 4-way set associative, 32エントリ". Since each result starts with its
// own line break, two results added together make one row of two lines, as 0x63 and 0xC3 need.
// Entries are written out in full, 1024 and not 1K.
std::string ExpectedTlb(const char* kind, const char* pages, unsigned ways, unsigned entries) {
    return std::string("\r\n   ") + kind + ", " + pages + " pages, " +
           (ways == 0 ? std::string("fully associative") : std::to_string(ways) + "-way set associative") +
           ", " + std::to_string(entries) + "エントリ";
}

namespace {

// Plain character arrays with constant contents, so they already hold their text when the rows of
// the later table are built at start-up.
const char ITlb[] = "命令TLB";
const char DTlb[] = "データTLB";
const char STlb[] = "共有TLB";

}  // namespace

// Intel's table of leaf-2 descriptors (the SDM's, and for 0x3A-0x3E and 0x73
// the earlier editions' and AP-485's), one row per byte.
// clang-format off
const ExpectedLaterCacheLine ExpectedLaterCacheLines[] = {
    {0x05, ExpectedTlb(DTlb, "4M", 4, 32)},
    {0x09, ExpectedInstructionCache("32KB", 4, 64)},
    {0x0B, ExpectedTlb(ITlb, "4M", 4, 4)},
    {0x0D, ExpectedDataCache("16KB", 4, 64)},
    {0x0E, ExpectedDataCache("24KB", 6, 64)},
    {0x1D, ExpectedUnifiedCache(2, "128KB", 2, 64)},
    {0x21, ExpectedUnifiedCache(2, "256KB", 8, 64)},
    {0x24, ExpectedUnifiedCache(2, "1MB", 16, 64)},
    {0x2C, ExpectedDataCache("32KB", 8, 64)},
    {0x30, ExpectedInstructionCache("32KB", 8, 64)},
    {0x3A, ExpectedUnifiedCache(2, "192KB", 6, 64)},
    {0x3B, ExpectedUnifiedCache(2, "128KB", 2, 64)},
    {0x3D, ExpectedUnifiedCache(2, "384KB", 6, 64)},
    {0x3E, ExpectedUnifiedCache(2, "512KB", 4, 64)},
    {0x46, ExpectedUnifiedCache(3, "4MB", 4, 64)},
    {0x47, ExpectedUnifiedCache(3, "8MB", 8, 64)},
    {0x48, ExpectedUnifiedCache(2, "3MB", 12, 64)},
    {0x49, ExpectedUnifiedCache(2, "4MB", 16, 64)},
    {0x4A, ExpectedUnifiedCache(3, "6MB", 12, 64)},
    {0x4B, ExpectedUnifiedCache(3, "8MB", 16, 64)},
    {0x4C, ExpectedUnifiedCache(3, "12MB", 12, 64)},
    {0x4D, ExpectedUnifiedCache(3, "16MB", 16, 64)},
    {0x4E, ExpectedUnifiedCache(2, "6MB", 24, 64)},
    {0x4F, "\r\n   命令TLB, 4K pages, 32エントリ"},  // Intel names no associativity
    {0x55, ExpectedTlb(ITlb, "2M or 4M", 0, 7)},
    {0x56, ExpectedTlb(DTlb, "4M", 4, 16)},
    {0x57, ExpectedTlb(DTlb, "4K", 4, 16)},
    {0x59, ExpectedTlb(DTlb, "4K", 0, 16)},
    {0x5A, ExpectedTlb(DTlb, "2M or 4M", 4, 32)},
    {0x60, ExpectedDataCache("16KB", 8, 64)},
    {0x61, ExpectedTlb(ITlb, "4K", 0, 48)},
    {0x63, ExpectedTlb(DTlb, "2M or 4M", 4, 32) + ExpectedTlb(DTlb, "1G", 4, 4)},
    {0x64, ExpectedTlb(DTlb, "4K", 4, 512)},
    {0x6A, ExpectedTlb(DTlb, "4K", 8, 64)},
    {0x6B, ExpectedTlb(DTlb, "4K", 8, 256)},
    {0x6C, ExpectedTlb(DTlb, "2M or 4M", 8, 128)},
    {0x6D, ExpectedTlb(DTlb, "1G", 0, 16)},
    {0x73, "\r\n   命令トレースキャッシュ, 8 way set associative, 64K uOps"},
    {0x76, ExpectedTlb(ITlb, "2M or 4M", 0, 8)},
    {0x78, ExpectedUnifiedCache(2, "1MB", 4, 64)},
    {0x7D, ExpectedUnifiedCache(2, "2MB", 8, 64)},
    {0x7F, ExpectedUnifiedCache(2, "512KB", 2, 64)},
    {0x86, ExpectedUnifiedCache(2, "512KB", 4, 64)},
    {0x87, ExpectedUnifiedCache(2, "1MB", 8, 64)},
    {0xA0, ExpectedTlb(DTlb, "4K", 0, 32)},
    {0xB0, ExpectedTlb(ITlb, "4K", 4, 128)},
    // one TLB: 8 entries for 2 MB pages, or 4 for 4 MB pages
    {0xB1, "\r\n   命令TLB, 2M pages, 4-way set associative, 8エントリ or 4M pages, 4-way set associative, 4エントリ"},
    {0xB2, ExpectedTlb(ITlb, "4K", 4, 64)},
    {0xB3, ExpectedTlb(DTlb, "4K", 4, 128)},
    {0xB4, ExpectedTlb(DTlb, "4K", 4, 256)},
    {0xB5, ExpectedTlb(ITlb, "4K", 8, 64)},
    {0xB6, ExpectedTlb(ITlb, "4K", 8, 128)},
    {0xBA, ExpectedTlb(DTlb, "4K", 4, 64)},
    {0xC0, ExpectedTlb(DTlb, "4K or 4M", 4, 8)},
    {0xC1, ExpectedTlb(STlb, "4K or 2M", 8, 1024)},
    {0xC2, ExpectedTlb(DTlb, "4K or 2M", 4, 16)},
    {0xC3, ExpectedTlb(STlb, "4K or 2M", 6, 1536) + ExpectedTlb(STlb, "1G", 4, 16)},
    {0xC4, ExpectedTlb(DTlb, "2M or 4M", 4, 32)},
    {0xCA, ExpectedTlb(STlb, "4K", 4, 512)},
    {0xD0, ExpectedUnifiedCache(3, "512KB", 4, 64)},
    {0xD1, ExpectedUnifiedCache(3, "1MB", 4, 64)},
    {0xD2, ExpectedUnifiedCache(3, "2MB", 4, 64)},
    {0xD6, ExpectedUnifiedCache(3, "1MB", 8, 64)},
    {0xD7, ExpectedUnifiedCache(3, "2MB", 8, 64)},
    {0xD8, ExpectedUnifiedCache(3, "4MB", 8, 64)},
    {0xDC, ExpectedUnifiedCache(3, "1536KB", 12, 64)},  // 1.5 MB: not whole megabytes
    {0xDD, ExpectedUnifiedCache(3, "3MB", 12, 64)},
    {0xDE, ExpectedUnifiedCache(3, "6MB", 12, 64)},
    {0xE2, ExpectedUnifiedCache(3, "2MB", 16, 64)},
    {0xE3, ExpectedUnifiedCache(3, "4MB", 16, 64)},
    {0xE4, ExpectedUnifiedCache(3, "8MB", 16, 64)},
    {0xEA, ExpectedUnifiedCache(3, "12MB", 24, 64)},
    {0xEB, ExpectedUnifiedCache(3, "18MB", 24, 64)},
    {0xEC, ExpectedUnifiedCache(3, "24MB", 24, 64)},
};
// clang-format on

const std::size_t ExpectedLaterCacheLineCount =
    sizeof ExpectedLaterCacheLines / sizeof ExpectedLaterCacheLines[0];

namespace {

// Searches from the front and returns the text of the first row with this descriptor, or null if
// there is none. Null is an ordinary answer here: the caller takes it as the sign to try the next
// table. The pointer refers to a literal in the table, so nobody has to free it.
const char* FindLine(const ExpectedCacheLine* lines, std::size_t count, std::uint8_t descriptor) {
    for (std::size_t i = 0; i < count; ++i) {
        if (lines[i].Descriptor == descriptor) return lines[i].Line;
    }
    return nullptr;
}

}  // namespace

// For {0x70, 0x2C} in Cyrix's meaning, 0x70 gives the unified TLB line from the Cyrix table, while
// 0x2C is found in neither older table and comes from the later one. In Intel's meaning the same
// 0x70 gives the 12K uOps trace cache. A descriptor passed twice adds its line twice, and an empty
// vector gives the heading alone.
std::string ExpectedCacheList(const std::vector<std::uint8_t>& descriptors, DescriptorMeaning meaning) {
    std::string list = ExpectedCacheHeading;
    for (const std::uint8_t d : descriptors) {
        // Starts at null for each descriptor, since the steps below search only while nothing has
        // been found; a pointer left from the previous round would repeat that line.
        const char* line = nullptr;
        // Must come before the main table, which also has rows for 0x70 and 0x80 and would
        // otherwise win with Intel's meaning.
        if (meaning == DescriptorMeaning::Cyrix)
            line = FindLine(ExpectedCyrixCacheLines, ExpectedCyrixCacheLineCount, d);
        // Also reached in Cyrix's meaning, for bytes that the Cyrix table does not list.
        if (line == nullptr) line = FindLine(ExpectedCacheLines, ExpectedCacheLineCount, d);
        // FindLine cannot search this table, whose rows hold a std::string instead of a pointer.
        // The test for null in the loop condition does two jobs: it skips the loop when an earlier
        // table had the line, and ends it after the first match. The pointer from c_str() stays
        // valid because the table is constant and lives as long as the program.
        for (std::size_t i = 0; line == nullptr && i < ExpectedLaterCacheLineCount; ++i) {
            if (ExpectedLaterCacheLines[i].Descriptor == d) line = ExpectedLaterCacheLines[i].Line.c_str();
        }
        // Converted to int because a std::uint8_t would be streamed as a character; 0x49 is
        // reported as 73. EXPECT_NE records the failure and goes on, so one run names each unknown
        // descriptor in the list.
        EXPECT_NE(line, nullptr) << "the list names no descriptor " << int(d);
        // Still needed after the expectation, which does not leave the function: appending a null
        // pointer to a std::string is undefined.
        if (line != nullptr) list += line;
    }
    return list;
}

}  // namespace velk::test
