#include "cpu/cache_descriptor_lines.h"

#include <cstring>

namespace velk {

namespace {

// Cyrix gave two descriptor bytes meanings of its own before Intel used
// them; National Semiconductor's Geode, the MediaGX's successor, kept
// Cyrix's leaf 2 along with the rest of the core.
const char* const CyrixDescriptorVendors[] = {"CyrixInstead", "Geode by NSC"};

}  // namespace

// clang-format off
// Intel's meaning, which every vendor but Cyrix's follows, and Cyrix's
// where it is another.
//   Descriptor  Line                                                      Cyrix's line
const CacheDescriptorLine CacheDescriptorLines[] = {
    // TLBs and first-level caches
    {0x01, "\r\n   命令TLB, 4K pages, 4-way set associative, 32エントリ"},
    {0x02, "\r\n   命令TLB, 4M pages, fully associative, 2エントリ"},
    {0x03, "\r\n   データTLB, 4K pages, 4-way set associative, 64エントリ"},
    {0x04, "\r\n   データTLB, 4M pages, 4-way set associative, 8エントリ"},
    {0x06, "\r\n   8KB命令キャッシュ, 4-way set associative, 32 byte line size"},
    {0x08, "\r\n   16KB命令キャッシュ, 4-way set associative, 32 byte line size"},
    {0x0A, "\r\n   8KBデータキャッシュ, 2-way set associative, 32 byte line size"},
    {0x0C, "\r\n   16KBデータキャッシュ, 4-way set associative, 32 byte line size"},
    // third and second level, sectored
    {0x22, "\r\n   512K L3キャッシュ, 4-way, sectored, 64 byte line size"},
    {0x23, "\r\n   1MB L3キャッシュ, 8-way, sectored, 64 byte line size"},
    {0x25, "\r\n   2MB L3キャッシュ, 8-way, sectored, 64 byte line size"},
    {0x29, "\r\n   4MB L3キャッシュ, 8-way, sectored, 64 byte line size"},
    {0x39, "\r\n   128KB L2キャッシュ, 4-way, sectored, 64 byte line size"},
    {0x3C, "\r\n   256KB L2キャッシュ, 4-way, sectored, 64 byte line size"},
    // unified second-level caches, 32-byte lines, 4-way
    {0x40, "\r\n   L2/L3キャッシュなし"},
    {0x41, "\r\n   統合キャッシュ, 32 byte cache line,4-way set associative, 128K"},  // no blank after the comma
    {0x42, "\r\n   統合キャッシュ, 32 byte cache line, 4-way set associative, 256K"},
    {0x43, "\r\n   統合キャッシュ, 32 byte cache line, 4-way set associative, 512K"},
    {0x44, "\r\n   統合キャッシュ, 32 byte cache line, 4-way set associative, 1M"},
    {0x45, "\r\n   統合キャッシュ, 32 byte cache line, 4-way set associative, 2M"},
    // TLBs for several page sizes
    {0x50, "\r\n   命令TLB, 4K, 2M or 4M pages, fully associative, 64エントリ"},
    {0x51, "\r\n   命令TLB, 4K, 2M or 4M pages, fully associative, 128エントリ"},
    {0x52, "\r\n   命令TLB, 4K, 2M or 4M pages, fully associative, 256エントリ"},
    {0x5B, "\r\n   データTLB, 4K or 4M pages, fully associative, 64エントリ"},
    {0x5C, "\r\n   データTLB, 4K or 4M pages, fully associative, 128エントリ"},
    {0x5D, "\r\n   データTLB, 4K or 4M pages, fully associative, 256エントリ"},
    // first-level data caches, sectored, 64-byte lines
    {0x66, "\r\n   データキャッシュ, sectored, 64 byte cache line, 4 way set associative, 8K"},
    {0x67, "\r\n   データキャッシュ, sectored, 64 byte cache line, 4 way set associative, 16K"},
    {0x68, "\r\n   データキャッシュ, sectored, 64 byte cache line, 4 way set associative, 32K"},
    // trace caches
    {0x70, "\r\n   命令トレースキャッシュ, 8 way set associative, 12K uOps",
           "\r\n   統合TLB, 4K pages, 4-way set associative, 32エントリ"},  // one TLB for code and data
    {0x71, "\r\n   命令トレースキャッシュ, 8 way set associative, 16K uOps"},
    {0x72, "\r\n   命令トレースキャッシュ, 8 way set associative, 32K uOps"},
    // unified second-level caches, sectored, 64-byte lines, 8-way
    {0x79, "\r\n   統合キャッシュ, sectored, 64 byte cache line, 8 way set associative, 128K"},
    {0x7A, "\r\n   統合キャッシュ, sectored, 64 byte cache line, 8 way set associative, 256K"},
    {0x7B, "\r\n   統合キャッシュ, sectored, 64 byte cache line, 8 way set associative, 512K"},
    {0x7C, "\r\n   統合キャッシュ, sectored, 64 byte cache line, 8 way set associative, 1M"},
    {0x80, "\r\n   統合キャッシュ, 64 byte cache line, 8 way set associative, 512K",
           "\r\n   L1キャッシュ 4-way associative, 16byte/line"},  // 16 KB, code and data
    // unified second-level caches, 32-byte lines, 8-way
    {0x82, "\r\n   統合キャッシュ, 32 byte cache line, 8 way set associative, 256K"},
    {0x83, "\r\n   統合キャッシュ, 32 byte cache line, 8 way set associative, 512K"},
    {0x84, "\r\n   統合キャッシュ, 32 byte cache line, 8 way set associative, 1M"},
    {0x85, "\r\n   統合キャッシュ, 32 byte cache line, 8 way set associative, 2M"},
};
// clang-format on

const std::size_t CacheDescriptorLineCount = sizeof CacheDescriptorLines / sizeof CacheDescriptorLines[0];

bool UsesCyrixDescriptors(const char* vendorString) {
    for (const char* vendor : CyrixDescriptorVendors) {
        if (std::strcmp(vendorString, vendor) == 0) return true;
    }
    return false;
}

const char* CacheDescriptorLineFor(const CacheDescriptorLine& row, bool cyrixDescriptors) {
    return cyrixDescriptors && row.CyrixLine != nullptr ? row.CyrixLine : row.Line;
}

}  // namespace velk
