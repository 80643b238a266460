// The cache lines from the leaves that describe caches by their fields:
// leaf 4 (where leaf 2 holds 0xFF), 0x8000001D, and 0x80000005 and
// 0x80000006 in AMD's layout. They follow the lines of leaf 2's descriptors.
#pragma once

#include <cstdint>

#include "cpu/cpuid_snapshot.h"
#include "text/report_text.h"

namespace velk {

enum class CacheKind : std::uint8_t { Data, Instruction, Unified };

// One cache as the leaves give it, ready for its line.
struct CacheFacts {
    CacheKind Kind;
    std::uint32_t Level;
    std::uint64_t SizeKb;  // whole kilobytes; a size below a kilobyte is 0
    std::uint32_t Ways;
    bool FullyAssociative;
    bool WaysUnknown;  // an associativity code that names no number of ways
    std::uint32_t LineSize;
};

// Two first-level caches, and a line per subleaf or the L2 and the L3.
constexpr unsigned MostCacheLeafLines = 2 + MostCacheSubleaves;

struct CacheLeafLines {
    unsigned Count;
    CacheFacts Caches[MostCacheLeafLines];
};

// The caches the snapshot's leaves describe, in the order of their lines:
// every cache of leaf 4; or for AMD's layout the first level from
// 0x80000005 (data, then instruction) where the TLB block does not tell it,
// then the caches of level 2 and above from 0x8000001D, or the L2 and L3 of
// 0x80000006. A cache the leaves call absent (size 0, code 0) has none.
CacheLeafLines ReadCacheLeafLines(const CpuidSnapshot& cpu);

// One leaf-4 or 0x8000001D subleaf: the type in EAX bits 4-0 (1 data, 2
// instruction, 3 unified), the level in bits 7-5, fully associative in bit
// 9; ways, partitions and line size in EBX, sets in ECX, each plus one.
// False for a type that names no cache.
bool ReadCacheSubleaf(const CpuidRegisters& subleaf, CacheFacts* cache);

// The number of ways that AMD's associativity code of 0x80000006 stands
// for (bits 15-12 of ECX or EDX); false for 0, no cache. Fully associative
// (0xF) and the codes that name no number set the flags of *cache.
bool ReadAmdAssociativityCode(std::uint32_t code, CacheFacts* cache);

// The longest line: 20 digits of KB, a level of 1 digit, 10 digits each of
// ways and line size, and the words between them.
struct CacheFactsLineText {
    char Text[128];
};

// "\r\n   " and the cache's line: a first-level data or instruction cache
// as "{size}データキャッシュ, {ways}-way set associative, {line} byte line
// size" (命令キャッシュ), any other as "{size} L{N}キャッシュ, {ways}-way,
// {line} byte line size"; {size} in MB when it is whole megabytes, else in
// KB.
CacheFactsLineText FormatCacheFactsLine(const CacheFacts& cache);

// The same line appended.
ReportText AppendCacheFactsLine(ReportText text, const CacheFacts& cache);

}  // namespace velk
