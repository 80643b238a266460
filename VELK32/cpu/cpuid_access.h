// CPUID for the exports: the operations that execute the instruction on a
// caller's behalf. Each keeps what CPUID answered in its caller's storage,
// so the exports velk32_GetCpuid and velk32_CpuidFunction
// (report/cpuid_exports.cpp) may run on any number of threads at once.
#pragma once

#include <cstdint>

#include "cpu/cpuid_snapshot.h"

namespace velk {

// What velk32_GetCpuid does: takes the identification into a snapshot of
// its own and returns the signature's low 16 bits.
std::uint16_t ReadProcessorSignature();

// The four results of CPUID for the leaf; all zero on a processor without
// CPUID, which would fault on the instruction.
CpuidRegisters RunCpuidLeaf(std::uint32_t leaf);

}  // namespace velk
