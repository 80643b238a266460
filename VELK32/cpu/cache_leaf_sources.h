// Which leaves besides leaf 2 describe a processor's caches: the decisions
// that the snapshot takes its leaves by and the cache lines read them by.
#pragma once

#include <cstdint>

#include "cpu/cpuid_snapshot.h"

namespace velk {

constexpr std::uint32_t CacheParametersLeaf = 4;           // Intel's, one subleaf per cache
constexpr std::uint32_t ExtendedL1CacheLeaf = 0x80000005;  // AMD's layout: L1 and its TLBs
constexpr std::uint32_t ExtendedL2CacheLeaf = 0x80000006;  // AMD's layout: L2 and L3
constexpr std::uint32_t CachePropertiesLeaf = 0x8000001D;  // AMD's, one subleaf per cache

// Leaf 2 holds descriptor 0xFF ("read leaf 4") and leaf 0 names leaf 4.
bool ListsCachesInLeaf4(const CpuidSnapshot& cpu);

// A processor whose extended leaves describe its caches in AMD's layout and
// whose leaf 2, if any, lists no descriptor: AMD's, Hygon's, VIA's (and
// Centaur's before it) and Transmeta's, with leaf 0x80000005 in range.
bool ReadsAmdCacheLeaves(const CpuidSnapshot& cpu);

// Of those, one that lists its caches in 0x8000001D: topology extensions
// (0x80000001 ECX bit 22) and the extended range reaching the leaf.
bool ListsCachesIn8000001D(const CpuidSnapshot& cpu);

// Of those, one whose first level the TLB block does not tell (every vendor
// but AMD's class): its L1 from 0x80000005.
bool TellsL1From80000005(const CpuidSnapshot& cpu);

// Of those, one without 0x8000001D's list that has 0x80000006.
bool TellsL2From80000006(const CpuidSnapshot& cpu);

}  // namespace velk
