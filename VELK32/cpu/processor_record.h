// The one process-wide record of what CPUID reported. Zero at load; the
// report driver clears Signature before naming the processor, and the
// processor sections read the record afterwards.
#pragma once

#include <cstdint>

namespace velk {

struct CpuidRegisters {
    std::uint32_t Eax;
    std::uint32_t Ebx;
    std::uint32_t Ecx;
    std::uint32_t Edx;
};

// Vendor codes, assigned from VendorString by processor naming.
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

struct ProcessorRecordData {
    std::uint8_t VendorClass;
    CpuidRegisters LastRegisters;  // the leaf last run through RunCpuidLeaf
    // The texts as CPUID spells them, through the outside-text guard so that
    // the report's lines stay its own.
    char BrandString[48 + 1];
    char VendorString[12 + 1];
    std::uint32_t Signature;  // EAX of leaf 1; 0 means no CPUID data
    std::uint32_t StandardFeatures;
    std::uint32_t ExtendedFeatures;
    std::uint32_t HighestStandardLeaf;
    std::uint32_t HighestExtendedLeaf;
    std::uint32_t Leaf1Ebx;
    std::uint8_t BrandIndex;
    std::uint8_t SerialNumberAllowed;
};

extern ProcessorRecordData ProcessorRecord;

}  // namespace velk
