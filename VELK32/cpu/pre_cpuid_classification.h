// Names a processor that has no CPUID instruction: a Cyrix by the division
// flag test, every other one by the processor type that Windows reports.
#pragma once

#include <cstdint>

namespace velk {

// 1 when the 8-bit division 5 / 2 leaves the arithmetic flags clear, as a
// Cyrix processor does; 0 otherwise.
std::uint16_t CyrixDivisionTest();

// The name for SYSTEM_INFO's dwProcessorType (386, 486 or 586); a type
// Windows has no x86 name for is named as unknown.
const char* NameWithoutCpuid(std::uint32_t processorType);

}  // namespace velk
