// The leaf-2 cache and TLB descriptors that the report names, with the line
// for each.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velk {

// Each line is CR LF, three blanks and the description; a descriptor that
// stands for two TLBs has two such lines.
struct CacheDescriptorLine {
    std::uint8_t Descriptor;
    const char* Line;                 // as Intel's table means the byte
    const char* CyrixLine = nullptr;  // where Cyrix's processors mean another thing by it; else null
    const char* Family0FModel06Line = nullptr;  // where Intel's family 0Fh model 06h means another thing
};

// In the order in which they are tested and their lines appended: the 41
// rows the list always had, then the later descriptors in ascending order
// of the byte.
extern const CacheDescriptorLine CacheDescriptorLines[];
extern const std::size_t CacheDescriptorLineCount;

// Whether a processor with this vendor text (as CPUID spells it) reads its
// descriptors in Cyrix's meaning: Cyrix's own and the Geode by NSC.
bool UsesCyrixDescriptors(const char* vendorString);

// The row's line for a processor that does or does not use Cyrix's
// meanings, with the signature of leaf 1 EAX.
const char* CacheDescriptorLineFor(const CacheDescriptorLine& row, bool cyrixDescriptors,
                                   std::uint32_t signature);

}  // namespace velk
