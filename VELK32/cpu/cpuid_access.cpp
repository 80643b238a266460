#include "cpu/cpuid_access.h"

#include "cpu/processor_instructions.h"

namespace velk {

CpuidRegisters RunCpuidLeaf(std::uint32_t leaf) {
    const ProcessorInstructions& processor = ProcessorInstructionsSeam.Current();
    if (!processor.IdFlagSticks()) return CpuidRegisters{};
    return processor.Cpuid(leaf);
}

std::uint16_t ReadProcessorSignature() {
    // On this frame, so that a report on another thread meanwhile keeps its
    // own; the leaf-2 sets make it larger than a page, which the compiler's
    // stack probe (libgcc's ___chkstk_ms in a -nostdlib image) walks.
    CpuidSnapshot snapshot;
    CaptureProcessorIdentification(snapshot);
    return static_cast<std::uint16_t>(snapshot.Signature & 0xFFFF);
}

}  // namespace velk
