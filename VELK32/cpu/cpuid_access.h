// CPUID for the exports: the operations that execute the instruction on a
// caller's behalf and keep what it answered in the processor record. The
// exports velk32_GetCpuid, velk32_CpuidFunction and velk32_flag
// (report/cpuid_exports.cpp) take the library's lock around them.
#pragma once

#include <cstdint>

#include "velk32.h"

namespace velk {

// The code whose low 16 bits velk32_flag takes as permission to show the
// processor serial number.
constexpr std::uint16_t SerialNumberEnablingCode = VELK32_SERIAL_NUMBER_PERMISSION;

// What velk32_GetCpuid does, for a caller that holds the lock: takes the
// identification into the record's snapshot and returns the signature's
// low 16 bits.
std::uint16_t ReadProcessorSignature();

// Executes CPUID for the leaf and keeps the four results as LastRegisters.
// Only for a processor with CPUID.
void RunCpuidLeaf(std::uint32_t leaf);

}  // namespace velk
