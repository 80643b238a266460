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

// The lines in the list's forms, each "\r\n   " and the text; ways 0 is
// fully associative. A size is typed as the line shows it ("32KB", "6MB").
std::string ExpectedDataCache(const char* size, unsigned ways, unsigned lineSize);
std::string ExpectedInstructionCache(const char* size, unsigned ways, unsigned lineSize);
std::string ExpectedUnifiedCache(unsigned level, const char* size, unsigned ways, unsigned lineSize);
// kind 命令TLB, データTLB or 共有TLB; pages as "4K", "2M or 4M".
std::string ExpectedTlb(const char* kind, const char* pages, unsigned ways, unsigned entries);

struct ExpectedLaterCacheLine {
    std::uint8_t Descriptor;
    std::string Line;
};

// Intel's descriptors that the 41 rows predate, in ascending order of the
// byte, the order the list shows them in after the 41, in Intel's meaning
// (0x49 as a second-level cache: every processor but family 0Fh model 06h).
extern const ExpectedLaterCacheLine ExpectedLaterCacheLines[];
extern const std::size_t ExpectedLaterCacheLineCount;

enum class DescriptorMeaning { Intel, Cyrix };

// The heading and the lines of the given descriptors, each looked up in the
// typed lists (Cyrix's lines first for DescriptorMeaning::Cyrix); the
// caller's order is kept. A descriptor the list does not name fails the
// calling test.
std::string ExpectedCacheList(const std::vector<std::uint8_t>& descriptors,
                              DescriptorMeaning meaning = DescriptorMeaning::Intel);

}  // namespace velk::test
