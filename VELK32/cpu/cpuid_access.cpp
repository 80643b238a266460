/*
 * Runs CPUID through the processor seam and keeps the results in the shared ProcessorRecord.
 */
#include "cpu/cpuid_access.h"

#include "cpu/cpuid_snapshot.h"
#include "cpu/processor_instructions.h"
#include "cpu/processor_record.h"

namespace velk {

void RunCpuidLeaf(std::uint32_t leaf) {
    ProcessorRecord.LastRegisters = ProcessorInstructionsSeam.Current().Cpuid(leaf);
}

std::uint16_t ReadProcessorSignature() {
    // This also clears descriptor sets and serial number left by an earlier full capture.
    CaptureProcessorIdentification(ProcessorRecord.Snapshot);
    return static_cast<std::uint16_t>(ProcessorRecord.Snapshot.Signature & 0xFFFF);
}

}  // namespace velk
