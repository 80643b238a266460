// The leaf-2 cache and TLB descriptors that the report names, with the line
// for each.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velk {

// Each line is CR LF, three blanks and the description.
struct CacheDescriptorLine {
    std::uint8_t Descriptor;
    const char* Line;                 // as Intel's table means the byte
    const char* CyrixLine = nullptr;  // where Cyrix's processors mean another thing by it; else null
};

// In the order in which they are tested and their lines appended.
extern const CacheDescriptorLine CacheDescriptorLines[];
extern const std::size_t CacheDescriptorLineCount;

// Whether a processor with this vendor text (as CPUID spells it) reads its
// descriptors in Cyrix's meaning: Cyrix's own and the Geode by NSC.
bool UsesCyrixDescriptors(const char* vendorString);

// The row's line for a processor that does or does not use Cyrix's meanings.
const char* CacheDescriptorLineFor(const CacheDescriptorLine& row, bool cyrixDescriptors);

}  // namespace velk
