#include "cpu/cpuid_access.h"

#include "cpu/processor_instructions.h"
#include "cpu/processor_record.h"
#include "report/outside_text.h"
#include "report/shared_state_lock.h"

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

}  // namespace velk

extern "C" WORD __cdecl velk32_GetCpuid(void) {
    using namespace velk;
    const SharedStateGuard guard;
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
    return static_cast<WORD>(ProcessorRecord.Signature & 0xFFFF);
}

extern "C" void __cdecl velk32_CpuidFunction(DWORD leaf, DWORD* eax, DWORD* ebx, DWORD* ecx, DWORD* edx) {
    using namespace velk;
    // LastRegisters are the record's: another thread's report must not see
    // this leaf, nor this call another's.
    const SharedStateGuard guard;
    // A processor without CPUID would fault on the instruction, and a null
    // place on the store: both answer nothing instead of ending the caller.
    CpuidRegisters r = {};
    if (CurrentProcessorInstructions().IdFlagSticks()) {
        RunCpuidLeaf(leaf);
        r = ProcessorRecord.LastRegisters;
    }
    if (eax != nullptr) *eax = r.Eax;
    if (ebx != nullptr) *ebx = r.Ebx;
    if (ecx != nullptr) *ecx = r.Ecx;
    if (edx != nullptr) *edx = r.Edx;
}

extern "C" void __cdecl velk32_flag(int code) {
    using namespace velk;
    // Before or after a report that runs meanwhile, never halfway through.
    const SharedStateGuard guard;
    if (static_cast<std::uint16_t>(code & 0xFFFF) == SerialNumberEnablingCode) {
        ProcessorRecord.SerialNumberAllowed = 1;
    }
}
