// The cache information list as the report must show it, typed line by line
// apart from the product's table, so that a wrong row there is caught
// rather than expected.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace velk::test {

struct ExpectedCacheLine {
    std::uint8_t Descriptor;
    const char* Line;
};

extern const char ExpectedCacheHeading[];

// All 41 descriptors the list names, in the order the list shows them, in
// the meaning of Intel's descriptor table for leaf 2.
extern const ExpectedCacheLine ExpectedCacheLines[];
extern const std::size_t ExpectedCacheLineCount;

// The descriptors that Cyrix's processors (and the Geode by NSC) mean
// otherwise, with the lines for Cyrix's meaning.
extern const ExpectedCacheLine ExpectedCyrixCacheLines[];
extern const std::size_t ExpectedCyrixCacheLineCount;

enum class DescriptorMeaning { Intel, Cyrix };

// The heading and the lines of the given descriptors, each looked up in the
// typed list (Cyrix's lines first for DescriptorMeaning::Cyrix); the
// caller's order is kept. A descriptor the list does not name fails the
// calling test.
std::string ExpectedCacheList(const std::vector<std::uint8_t>& descriptors,
                              DescriptorMeaning meaning = DescriptorMeaning::Intel);

}  // namespace velk::test
