#include "cpu/cpuid_access.h"

#include "cpu/processor_instructions.h"
#include "cpu/processor_record.h"
#include "text/outside_text.h"

namespace velk {

namespace {

constexpr std::uint32_t ExtendedLeafRange = 0x80000000;
constexpr std::uint32_t ExtendedFeatureLeaf = 0x80000001;
constexpr std::uint32_t FirstBrandLeaf = 0x80000002;
constexpr int BrandLeaves = 3;

// Four register bytes, lowest first, the way CPUID spells its texts.
void StoreRegisterText(char* target, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) target[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The vendor identification of leaf 0 and the extended leaves behind it,
// kept only for a processor that reported a signature.
void StoreVendorAndExtendedLeaves(const CpuidRegisters& leaf0) {
    StoreRegisterText(ProcessorRecord.VendorString + 0, leaf0.Ebx);
    StoreRegisterText(ProcessorRecord.VendorString + 4, leaf0.Edx);
    StoreRegisterText(ProcessorRecord.VendorString + 8, leaf0.Ecx);
    ProcessorRecord.VendorString[12] = '\0';
    // A processor, or a virtual machine that makes one up, can put any byte
    // in its texts; the report prints them as they stand.
    GuardOutsideText(ProcessorRecord.VendorString);

    RunCpuidLeaf(ExtendedLeafRange);
    if (ProcessorRecord.LastRegisters.Eax > ExtendedLeafRange) {
        ProcessorRecord.HighestExtendedLeaf = ProcessorRecord.LastRegisters.Eax;
        RunCpuidLeaf(ExtendedFeatureLeaf);
        ProcessorRecord.ExtendedFeatures = ProcessorRecord.LastRegisters.Edx;
    }
}

}  // namespace

void RunCpuidLeaf(std::uint32_t leaf) {
    ProcessorRecord.LastRegisters = CurrentProcessorInstructions().Cpuid(leaf);
}

void ReadBrandString() {
    char* target = ProcessorRecord.BrandString;
    for (int i = 0; i < BrandLeaves; ++i) {
        const CpuidRegisters r = CurrentProcessorInstructions().Cpuid(FirstBrandLeaf + i);
        StoreRegisterText(target + 0, r.Eax);
        StoreRegisterText(target + 4, r.Ebx);
        StoreRegisterText(target + 8, r.Ecx);
        StoreRegisterText(target + 12, r.Edx);
        target += 16;
    }
    ProcessorRecord.BrandString[48] = '\0';
    GuardOutsideText(ProcessorRecord.BrandString);
}

std::uint16_t ReadProcessorSignature() {
    const ProcessorInstructions& processor = CurrentProcessorInstructions();

    CpuidRegisters leaf0 = {};
    CpuidRegisters leaf1 = {};
    if (processor.IdFlagSticks()) {
        // Leaf 1 is asked whatever leaf 0 names as the highest; neither run
        // touches LastRegisters.
        leaf0 = processor.Cpuid(0);
        leaf1 = processor.Cpuid(1);
    }
    ProcessorRecord.Signature = leaf1.Eax;
    ProcessorRecord.StandardFeatures = leaf1.Edx;
    ProcessorRecord.HighestStandardLeaf = leaf0.Eax;
    ProcessorRecord.Leaf1Ebx = leaf1.Ebx;

    if (ProcessorRecord.Signature != 0) StoreVendorAndExtendedLeaves(leaf0);
    return static_cast<std::uint16_t>(ProcessorRecord.Signature & 0xFFFF);
}

}  // namespace velk
