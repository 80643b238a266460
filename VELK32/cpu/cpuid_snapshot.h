// Everything a report reads from CPUID, taken in one go at the start of the
// report and read by the naming code and every processor line afterwards.
// In a virtual machine each CPUID is an exit to the hypervisor, so the
// instruction runs once per leaf (and once per leaf-2 result set and per
// cache subleaf) and never while the lines are formatted.
#pragma once

#include <cstdint>

namespace velk {

struct CpuidRegisters {
    std::uint32_t Eax;
    std::uint32_t Ebx;
    std::uint32_t Ecx;
    std::uint32_t Edx;
};

// Vendor codes, assigned from VendorString when the snapshot is taken.
enum VendorClassCode : std::uint8_t {
    VendorUnset = 0,
    VendorIntelOrOther = 1,
    VendorCyrixWithBrand = 2,
    VendorIbm = 3,
    VendorAmd = 4,
    VendorCyrix = 5,
    VendorCentaur = 6,
    VendorUmc = 7,
    VendorNexGen = 8,
};

// The count byte of leaf 2 says how many result sets there are: at most 255.
constexpr unsigned MostDescriptorSets = 255;
// The most caches taken from a leaf that lists one per subleaf: a processor
// or hypervisor that never answers a subleaf of type 0 is read no further.
constexpr unsigned MostCacheSubleaves = 16;

struct CpuidSnapshot {
    // The identification: leaves 0 and 1 where the ID flag sticks, and for
    // a processor with a signature the vendor text and the extended range.
    std::uint32_t Signature;  // EAX of leaf 1; 0 means no CPUID data
    std::uint32_t StandardFeatures;
    std::uint32_t StandardFeaturesEcx;  // ECX of leaf 1: the flag block's left column
    std::uint32_t HighestStandardLeaf;
    std::uint32_t Leaf1Ebx;
    std::uint32_t HighestExtendedLeaf;  // EAX of 0x80000000, only when above 0x80000000
    std::uint32_t ExtendedFeatures;     // EDX of 0x80000001, with HighestExtendedLeaf
    std::uint32_t ExtendedFeaturesEcx;  // ECX of 0x80000001, with HighestExtendedLeaf
    // The texts as CPUID spells them, through the outside-text guard so that
    // the report's lines stay its own.
    char VendorString[12 + 1];
    // VendorUnset when the signature's low 16 bits are 0: naming then takes
    // the processor for one without CPUID, and nothing reads the class.
    std::uint8_t VendorClass;

    // The leaves behind it, each taken only when the report reads it.
    char BrandString[48 + 1];  // 0x80000002-0x80000004; empty when not taken
    // Leaf 2's result sets in the order successive runs answered them, as
    // many as the first set's count byte says; none when leaf 0 names no
    // leaf 2.
    std::uint32_t DescriptorSetCount;
    CpuidRegisters DescriptorSets[MostDescriptorSets];
    // Leaf 3, only with the caller's permission and the serial number
    // switched on (leaf 1 EDX bit 18).
    bool HasSerialNumber;
    CpuidRegisters SerialNumberLeaf;
    // 0x80000005, only on an AMD processor that has it: the TLB block's.
    bool HasAmdL1Leaf;
    CpuidRegisters AmdL1Leaf;
    // The cache lines' leaves beyond leaf 2 (cpu/cache_leaf_sources.h), each
    // only where those lines read it: the subleaves of leaf 4 or of
    // 0x8000001D from 0 up to the first of type 0 (not kept), and
    // 0x80000005 and 0x80000006 of a processor in AMD's layout.
    std::uint32_t CacheSubleafCount;
    CpuidRegisters CacheSubleaves[MostCacheSubleaves];
    bool HasL1CacheLeaf;
    CpuidRegisters L1CacheLeaf;
    bool HasL2CacheLeaf;
    CpuidRegisters L2CacheLeaf;
    // EBX of leaf 7 subleaf 0, only where leaf 0 names leaf 7; 0 elsewhere.
    std::uint32_t StructuredExtendedFeatures;
};

// Everything zero: no CPUID data, as on another architecture than x86.
void ClearCpuidSnapshot(CpuidSnapshot& snapshot);

// What velk32_GetCpuid reads: the ID flag test, leaves 0 and 1, and for a
// processor with a signature the vendor text, 0x80000000 and, when it
// names more, 0x80000001. Everything else of the snapshot is cleared.
void CaptureProcessorIdentification(CpuidSnapshot& snapshot);

// The whole snapshot of one report through the installed processor: the
// identification, then the vendor class and the leaves the report reads.
// serialNumberAllowed is velk32_flag's permission: without it leaf 3 never
// runs.
void CaptureCpuidSnapshot(CpuidSnapshot& snapshot, bool serialNumberAllowed);

}  // namespace velk
