/*
 * Decides from a snapshot which leaves describe the caches. The tests for AMD's layout all build
 * on ReadsAmdCacheLeaves, which requires that leaf 2 list nothing, while leaf 4 requires
 * descriptor 0xFF there; so the two routes exclude each other.
 */
#include "cpu/cache_leaf_sources.h"

#include <cstring>

#include "cpu/cache_descriptor_search.h"

namespace velk {

namespace {

constexpr std::uint8_t ReadLeaf4Descriptor = 0xFF;
constexpr std::uint32_t TopologyExtensionsBit = 1u << 22;

// The vendors beside AMD's class whose leaves 0x80000005 and 0x80000006
// follow AMD's layout.
const char* const AmdLayoutVendors[] = {"HygonGenuine", "CentaurHauls", "GenuineTMx86", "TransmetaCPU"};

bool HasAmdLayout(const CpuidSnapshot& cpu) {
    if (cpu.VendorClass == VendorAmd) return true;
    for (const char* vendor : AmdLayoutVendors) {
        // The whole vendor text must match, case included.
        if (std::strcmp(cpu.VendorString, vendor) == 0) return true;
    }
    return false;
}

}  // namespace

bool ListsCachesInLeaf4(const CpuidSnapshot& cpu) {
    return cpu.HighestStandardLeaf >= CacheParametersLeaf && HasCacheDescriptor(cpu, ReadLeaf4Descriptor);
}

bool ReadsAmdCacheLeaves(const CpuidSnapshot& cpu) {
    return HasAmdLayout(cpu) && cpu.HighestExtendedLeaf >= ExtendedL1CacheLeaf && !ListsAnyDescriptor(cpu);
}

bool ListsCachesIn8000001D(const CpuidSnapshot& cpu) {
    return ReadsAmdCacheLeaves(cpu) && (cpu.ExtendedFeaturesEcx & TopologyExtensionsBit) != 0 &&
           cpu.HighestExtendedLeaf >= CachePropertiesLeaf;
}

bool TellsL1From80000005(const CpuidSnapshot& cpu) {
    return ReadsAmdCacheLeaves(cpu) && cpu.VendorClass != VendorAmd;
}

bool TellsL2From80000006(const CpuidSnapshot& cpu) {
    // An extended range that reaches 0x8000001D also covers 0x80000006, so without this exclusion
    // one processor could pass both tests and have its L2 described twice.
    return ReadsAmdCacheLeaves(cpu) && !ListsCachesIn8000001D(cpu) &&
           cpu.HighestExtendedLeaf >= ExtendedL2CacheLeaf;
}

}  // namespace velk
