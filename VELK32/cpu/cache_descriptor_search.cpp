#include "cpu/cache_descriptor_search.h"

#include "cpu/cpuid_access.h"

namespace velk {

namespace {

constexpr std::uint32_t DescriptorLeaf = 2;

bool RegisterHoldsByte(std::uint32_t value, int firstByte, std::uint8_t descriptor) {
    for (int i = firstByte; i < 4; ++i) {
        if (((value >> (8 * i)) & 0xFF) == descriptor) return true;
    }
    return false;
}

}  // namespace

bool ResultSetHoldsDescriptor(const CpuidRegisters& set, std::uint8_t descriptor) {
    return RegisterHoldsByte(set.Eax, 1, descriptor) || RegisterHoldsByte(set.Ebx, 0, descriptor) ||
           RegisterHoldsByte(set.Ecx, 0, descriptor) || RegisterHoldsByte(set.Edx, 0, descriptor);
}

bool HasCacheDescriptor(std::uint8_t descriptor) {
    RunCpuidLeaf(0);
    if (ProcessorRecord.LastRegisters.Eax < DescriptorLeaf) return false;

    RunCpuidLeaf(DescriptorLeaf);
    // The count of the first set holds for the whole search; later sets'
    // low bytes are neither counts nor descriptors.
    const unsigned sets = ProcessorRecord.LastRegisters.Eax & 0xFF;
    for (unsigned set = 1; set <= sets; ++set) {
        if (set > 1) RunCpuidLeaf(DescriptorLeaf);
        if (ResultSetHoldsDescriptor(ProcessorRecord.LastRegisters, descriptor)) return true;
    }
    return false;
}

}  // namespace velk
