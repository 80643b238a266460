// The processor instructions that identification rests on: the ID flag
// test, CPUID and the division flag test. The library always executes the
// real instructions; tests install a fake processor to hand the pure code
// another machine.
#pragma once

#include <cstdint>

#include "cpu/cpuid_snapshot.h"
#include "text/platform_seam.h"

namespace velk {

struct ProcessorInstructions {
    // Sets bit 21 of the flags register (the ID flag), reads it back and
    // restores the flags. True when the bit stuck: the processor has CPUID.
    bool (*IdFlagSticks)();
    // CPUID with EAX = leaf and ECX = 0.
    CpuidRegisters (*Cpuid)(std::uint32_t leaf);
    // CPUID with EAX = leaf and ECX = subleaf, for the leaves that list
    // their caches one subleaf each (4 and 0x8000001D).
    CpuidRegisters (*CpuidSubleaf)(std::uint32_t leaf, std::uint32_t subleaf);
    // The low byte of the flags register (LAHF) after SAHF with AH = 0 and
    // the 8-bit unsigned division of 5 by 2.
    std::uint8_t (*DivisionFlags)();
};

extern PlatformSeam<ProcessorInstructions> ProcessorInstructionsSeam;

}  // namespace velk
