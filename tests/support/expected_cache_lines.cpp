#include "support/expected_cache_lines.h"

#include <gtest/gtest.h>

namespace velk::test {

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

namespace {

const char* FindLine(const ExpectedCacheLine* lines, std::size_t count, std::uint8_t descriptor) {
    for (std::size_t i = 0; i < count; ++i) {
        if (lines[i].Descriptor == descriptor) return lines[i].Line;
    }
    return nullptr;
}

}  // namespace

std::string ExpectedCacheList(const std::vector<std::uint8_t>& descriptors, DescriptorMeaning meaning) {
    std::string list = ExpectedCacheHeading;
    for (const std::uint8_t d : descriptors) {
        const char* line = nullptr;
        if (meaning == DescriptorMeaning::Cyrix)
            line = FindLine(ExpectedCyrixCacheLines, ExpectedCyrixCacheLineCount, d);
        if (line == nullptr) line = FindLine(ExpectedCacheLines, ExpectedCacheLineCount, d);
        EXPECT_NE(line, nullptr) << "the list names no descriptor " << int(d);
        if (line != nullptr) list += line;
    }
    return list;
}

}  // namespace velk::test
