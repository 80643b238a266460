// The leaf-2 cache and TLB descriptors that the report names, with the line
// for each.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velk {

struct CacheDescriptorLine {
    std::uint8_t Descriptor;
    const char* Line;  // CR LF, three blanks, the description
};

// In the order in which they are tested and their lines appended.
extern const CacheDescriptorLine CacheDescriptorLines[];
extern const std::size_t CacheDescriptorLineCount;

}  // namespace velk
