// Whether CPUID leaf 2 lists a given one-byte cache or TLB descriptor.
#pragma once

#include <cstdint>

#include "cpu/processor_record.h"

namespace velk {

// Searches the leaf-2 result sets afresh on every call: runs leaf 0, then
// leaf 2 as often as its first answer's low byte says, stopping at the first
// match. False when leaf 0 names a highest leaf below 2. Overwrites
// LastRegisters; only for a processor with CPUID.
bool HasCacheDescriptor(std::uint8_t descriptor);

// Whether one leaf-2 result set holds the descriptor among its 15 descriptor
// bytes: bytes 1 to 3 of EAX and every byte of EBX, ECX and EDX. The low
// byte of EAX is the set count, never a descriptor; bit 31 is not consulted.
bool ResultSetHoldsDescriptor(const CpuidRegisters& set, std::uint8_t descriptor);

}  // namespace velk
