// Whether CPUID leaf 2 lists a given one-byte cache or TLB descriptor.
#pragma once

#include <cstdint>

#include "cpu/cpuid_snapshot.h"

namespace velk {

// Searches the snapshot's leaf-2 result sets, as many as the first set's
// count byte said, stopping at the first match. False when leaf 0 named a
// highest leaf below 2, which leaves the snapshot no sets.
bool HasCacheDescriptor(const CpuidSnapshot& cpu, std::uint8_t descriptor);

// Whether any result set holds a descriptor byte other than 0 (the null
// descriptor).
bool ListsAnyDescriptor(const CpuidSnapshot& cpu);

// Whether one leaf-2 result set holds the descriptor among its 15 descriptor
// bytes: bytes 1 to 3 of EAX and every byte of EBX, ECX and EDX. The low
// byte of EAX is the set count, never a descriptor; bit 31 is not consulted.
bool ResultSetHoldsDescriptor(const CpuidRegisters& set, std::uint8_t descriptor);

}  // namespace velk
