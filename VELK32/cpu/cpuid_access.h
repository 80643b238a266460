// CPUID through the processor record: the operations that execute the
// instruction and keep what it answered. The exports velk32_GetCpuid,
// velk32_CpuidFunction and velk32_flag (report/cpuid_exports.cpp) take the
// library's lock around them.
#pragma once

#include <cstdint>

#include "velk32.h"

namespace velk {

// The code whose low 16 bits velk32_flag takes as permission to show the
// processor serial number.
constexpr std::uint16_t SerialNumberEnablingCode = VELK32_SERIAL_NUMBER_PERMISSION;

// What velk32_GetCpuid does, for a caller that holds the lock: runs leaves 0
// and 1 where the ID flag sticks, fills the signature, features, highest
// standard leaf and leaf-1 EBX, and for a processor with a signature the
// vendor text and extended leaves. Returns the signature's low 16 bits.
std::uint16_t ReadProcessorSignature();

// Executes CPUID for the leaf and keeps the four results as LastRegisters.
// Only for a processor with CPUID.
void RunCpuidLeaf(std::uint32_t leaf);

// Runs leaves 0x80000002 to 0x80000004 into BrandString, NUL-terminated
// after its 48 bytes. Leaves LastRegisters alone; whether the leaves exist
// is the caller's question.
void ReadBrandString();

}  // namespace velk
