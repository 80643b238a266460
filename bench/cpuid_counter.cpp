/*
 * Counts CPUID runs by putting two counting functions into the processor-instruction seam, each
 * passing its call on to the instructions installed before. The tallies are file-wide, so one
 * counter is meant to live at a time.
 */
#include "cpuid_counter.h"

#include "cpu/processor_instructions.h"
#include "text/platform_seam.h"

namespace velk::bench {

namespace {

const ProcessorInstructions* Counted = nullptr;  // the instructions the counter passes its calls on to
CpuidRuns Runs = {};

CpuidRegisters CountingCpuid(std::uint32_t leaf) {
    ++Runs.All;
    if (leaf == 2) ++Runs.Leaf2;
    return Counted->Cpuid(leaf);
}

CpuidRegisters CountingCpuidSubleaf(std::uint32_t leaf, std::uint32_t subleaf) {
    // Subleaf runs never touch Leaf2, so All - Leaf2 - Subleaves is exactly the plain runs of
    // other leaves.
    ++Runs.All;
    ++Runs.Subleaves;
    return Counted->CpuidSubleaf(leaf, subleaf);
}

}  // namespace

struct CpuidCounter::Installation {
    InstalledPlatform<ProcessorInstructions> Seam;
};

CpuidCounter::CpuidCounter()
    : installation_(new Installation{InstalledPlatform<ProcessorInstructions>(ProcessorInstructionsSeam)}) {
    // Set before the counting functions go in, because they call through it.
    Counted = &installation_->Seam.Outer();
    installation_->Seam->Cpuid = CountingCpuid;
    installation_->Seam->CpuidSubleaf = CountingCpuidSubleaf;
    Runs = {};
}

CpuidCounter::~CpuidCounter() { delete installation_; }

CpuidRuns CpuidCounter::TakeRuns() {
    const CpuidRuns runs = Runs;
    Runs = {};
    return runs;
}

}  // namespace velk::bench
