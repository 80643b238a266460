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
//   Descriptor  Line                                                      Cyrix's line / family 0Fh model 06h's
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
    // The descriptors Intel defined after the rows above, each line in the
    // list's forms: first-level caches by kind, other caches by level, TLBs
    // by page sizes.
    {0x05, "\r\n   データTLB, 4M pages, 4-way set associative, 32エントリ"},
    {0x09, "\r\n   32KB命令キャッシュ, 4-way set associative, 64 byte line size"},
    {0x0B, "\r\n   命令TLB, 4M pages, 4-way set associative, 4エントリ"},
    {0x0D, "\r\n   16KBデータキャッシュ, 4-way set associative, 64 byte line size"},
    {0x0E, "\r\n   24KBデータキャッシュ, 6-way set associative, 64 byte line size"},
    {0x1D, "\r\n   128KB L2キャッシュ, 2-way, 64 byte line size"},
    {0x21, "\r\n   256KB L2キャッシュ, 8-way, 64 byte line size"},
    {0x24, "\r\n   1MB L2キャッシュ, 16-way, 64 byte line size"},
    {0x2C, "\r\n   32KBデータキャッシュ, 8-way set associative, 64 byte line size"},
    {0x30, "\r\n   32KB命令キャッシュ, 8-way set associative, 64 byte line size"},
    {0x3A, "\r\n   192KB L2キャッシュ, 6-way, 64 byte line size"},
    {0x3B, "\r\n   128KB L2キャッシュ, 2-way, 64 byte line size"},
    {0x3D, "\r\n   384KB L2キャッシュ, 6-way, 64 byte line size"},
    {0x3E, "\r\n   512KB L2キャッシュ, 4-way, 64 byte line size"},
    {0x46, "\r\n   4MB L3キャッシュ, 4-way, 64 byte line size"},
    {0x47, "\r\n   8MB L3キャッシュ, 8-way, 64 byte line size"},
    {0x48, "\r\n   3MB L2キャッシュ, 12-way, 64 byte line size"},
    {0x49, "\r\n   4MB L2キャッシュ, 16-way, 64 byte line size", nullptr,
           "\r\n   4MB L3キャッシュ, 16-way, 64 byte line size"},  // the Xeon MP of family 0Fh model 06h
    {0x4A, "\r\n   6MB L3キャッシュ, 12-way, 64 byte line size"},
    {0x4B, "\r\n   8MB L3キャッシュ, 16-way, 64 byte line size"},
    {0x4C, "\r\n   12MB L3キャッシュ, 12-way, 64 byte line size"},
    {0x4D, "\r\n   16MB L3キャッシュ, 16-way, 64 byte line size"},
    {0x4E, "\r\n   6MB L2キャッシュ, 24-way, 64 byte line size"},
    {0x4F, "\r\n   命令TLB, 4K pages, 32エントリ"},  // Intel gives no associativity
    {0x55, "\r\n   命令TLB, 2M or 4M pages, fully associative, 7エントリ"},
    {0x56, "\r\n   データTLB, 4M pages, 4-way set associative, 16エントリ"},
    {0x57, "\r\n   データTLB, 4K pages, 4-way set associative, 16エントリ"},
    {0x59, "\r\n   データTLB, 4K pages, fully associative, 16エントリ"},
    {0x5A, "\r\n   データTLB, 2M or 4M pages, 4-way set associative, 32エントリ"},
    {0x60, "\r\n   16KBデータキャッシュ, 8-way set associative, 64 byte line size"},
    {0x61, "\r\n   命令TLB, 4K pages, fully associative, 48エントリ"},
    {0x63, "\r\n   データTLB, 2M or 4M pages, 4-way set associative, 32エントリ"
           "\r\n   データTLB, 1G pages, 4-way set associative, 4エントリ"},  // two arrays
    {0x64, "\r\n   データTLB, 4K pages, 4-way set associative, 512エントリ"},
    {0x6A, "\r\n   データTLB, 4K pages, 8-way set associative, 64エントリ"},  // the micro-TLB of loads
    {0x6B, "\r\n   データTLB, 4K pages, 8-way set associative, 256エントリ"},
    {0x6C, "\r\n   データTLB, 2M or 4M pages, 8-way set associative, 128エントリ"},
    {0x6D, "\r\n   データTLB, 1G pages, fully associative, 16エントリ"},
    {0x73, "\r\n   命令トレースキャッシュ, 8 way set associative, 64K uOps"},
    {0x76, "\r\n   命令TLB, 2M or 4M pages, fully associative, 8エントリ"},
    {0x78, "\r\n   1MB L2キャッシュ, 4-way, 64 byte line size"},
    {0x7D, "\r\n   2MB L2キャッシュ, 8-way, 64 byte line size"},
    {0x7F, "\r\n   512KB L2キャッシュ, 2-way, 64 byte line size"},
    {0x86, "\r\n   512KB L2キャッシュ, 4-way, 64 byte line size"},
    {0x87, "\r\n   1MB L2キャッシュ, 8-way, 64 byte line size"},
    {0xA0, "\r\n   データTLB, 4K pages, fully associative, 32エントリ"},
    {0xB0, "\r\n   命令TLB, 4K pages, 4-way set associative, 128エントリ"},
    {0xB1, "\r\n   命令TLB, 2M pages, 4-way set associative, 8エントリ or 4M pages, 4-way set associative, 4エントリ"},
    {0xB2, "\r\n   命令TLB, 4K pages, 4-way set associative, 64エントリ"},
    {0xB3, "\r\n   データTLB, 4K pages, 4-way set associative, 128エントリ"},
    {0xB4, "\r\n   データTLB, 4K pages, 4-way set associative, 256エントリ"},
    {0xB5, "\r\n   命令TLB, 4K pages, 8-way set associative, 64エントリ"},
    {0xB6, "\r\n   命令TLB, 4K pages, 8-way set associative, 128エントリ"},
    {0xBA, "\r\n   データTLB, 4K pages, 4-way set associative, 64エントリ"},
    {0xC0, "\r\n   データTLB, 4K or 4M pages, 4-way set associative, 8エントリ"},
    {0xC1, "\r\n   共有TLB, 4K or 2M pages, 8-way set associative, 1024エントリ"},
    {0xC2, "\r\n   データTLB, 4K or 2M pages, 4-way set associative, 16エントリ"},
    {0xC3, "\r\n   共有TLB, 4K or 2M pages, 6-way set associative, 1536エントリ"
           "\r\n   共有TLB, 1G pages, 4-way set associative, 16エントリ"},  // two arrays
    {0xC4, "\r\n   データTLB, 2M or 4M pages, 4-way set associative, 32エントリ"},
    {0xCA, "\r\n   共有TLB, 4K pages, 4-way set associative, 512エントリ"},
    {0xD0, "\r\n   512KB L3キャッシュ, 4-way, 64 byte line size"},
    {0xD1, "\r\n   1MB L3キャッシュ, 4-way, 64 byte line size"},
    {0xD2, "\r\n   2MB L3キャッシュ, 4-way, 64 byte line size"},
    {0xD6, "\r\n   1MB L3キャッシュ, 8-way, 64 byte line size"},
    {0xD7, "\r\n   2MB L3キャッシュ, 8-way, 64 byte line size"},
    {0xD8, "\r\n   4MB L3キャッシュ, 8-way, 64 byte line size"},
    {0xDC, "\r\n   1536KB L3キャッシュ, 12-way, 64 byte line size"},
    {0xDD, "\r\n   3MB L3キャッシュ, 12-way, 64 byte line size"},
    {0xDE, "\r\n   6MB L3キャッシュ, 12-way, 64 byte line size"},
    {0xE2, "\r\n   2MB L3キャッシュ, 16-way, 64 byte line size"},
    {0xE3, "\r\n   4MB L3キャッシュ, 16-way, 64 byte line size"},
    {0xE4, "\r\n   8MB L3キャッシュ, 16-way, 64 byte line size"},
    {0xEA, "\r\n   12MB L3キャッシュ, 24-way, 64 byte line size"},
    {0xEB, "\r\n   18MB L3キャッシュ, 24-way, 64 byte line size"},
    {0xEC, "\r\n   24MB L3キャッシュ, 24-way, 64 byte line size"},
    // 0xF0 and 0xF1 (prefetch sizes), 0xFE (the TLBs are in leaf 0x18) and
    // 0xFF (the caches are in leaf 4) describe no cache here.
};
// clang-format on

const std::size_t CacheDescriptorLineCount = sizeof CacheDescriptorLines / sizeof CacheDescriptorLines[0];

bool UsesCyrixDescriptors(const char* vendorString) {
    for (const char* vendor : CyrixDescriptorVendors) {
        if (std::strcmp(vendorString, vendor) == 0) return true;
    }
    return false;
}

const char* CacheDescriptorLineFor(const CacheDescriptorLine& row, bool cyrixDescriptors,
                                   std::uint32_t signature) {
    if (cyrixDescriptors && row.CyrixLine != nullptr) return row.CyrixLine;
    // Family 0Fh model 06h as Intel numbers them: the family field 0Fh with
    // an extended family of 0, the model field 6 with an extended model of 0.
    const bool family0FModel06 = (signature & 0x0FFF0FF0) == 0x00000F60;
    if (family0FModel06 && row.Family0FModel06Line != nullptr) return row.Family0FModel06Line;
    return row.Line;
}

}  // namespace velk
