/*
 * Looks for descriptor bytes in the leaf-2 result sets of a snapshot, set by set and register by
 * register. With a DescriptorSetCount of 0 both snapshot queries answer false.
 */
#include "cpu/cache_descriptor_search.h"

namespace velk {

namespace {

bool RegisterHoldsByte(std::uint32_t value, int firstByte, std::uint8_t descriptor) {
    // Starting at byte 1 passes over EAX's count: 0x665B5001 is tested as 0x50, 0x5B and 0x66, not
    // 0x01.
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

bool HasCacheDescriptor(const CpuidSnapshot& cpu, std::uint8_t descriptor) {
    for (std::uint32_t set = 0; set < cpu.DescriptorSetCount; ++set) {
        if (ResultSetHoldsDescriptor(cpu.DescriptorSets[set], descriptor)) return true;
    }
    return false;
}

bool ListsAnyDescriptor(const CpuidSnapshot& cpu) {
    for (std::uint32_t set = 0; set < cpu.DescriptorSetCount; ++set) {
        const CpuidRegisters& r = cpu.DescriptorSets[set];
        // The mask drops the count byte, so EAX 0x00000001 with zeros elsewhere lists nothing.
        if ((r.Eax & 0xFFFFFF00) != 0 || r.Ebx != 0 || r.Ecx != 0 || r.Edx != 0) return true;
    }
    return false;
}

}  // namespace velk
