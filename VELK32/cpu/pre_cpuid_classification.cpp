#include "cpu/pre_cpuid_classification.h"

#include "cpu/processor_instructions.h"
#include "cpu/processor_name_tables.h"

namespace velk {

namespace {

// The flags' always-set bit 1 alone: sign, zero, auxiliary carry, parity and
// carry all left clear by the division.
constexpr std::uint8_t UntouchedFlags = 0x02;

struct ProcessorTypeName {
    std::uint32_t ProcessorType;
    const char* Name;
};

// clang-format off
//   dwProcessorType  Name
const ProcessorTypeName ProcessorTypeNames[] = {
    {386,             "Intel 80386"},
    {486,             "Intel 80486"},
    {586,             "Intel Pentium"},
};
// clang-format on

const char CyrixName[] = "Cx4x86/5x86";

}  // namespace

std::uint16_t CyrixDivisionTest() {
    return ProcessorInstructionsSeam.Current().DivisionFlags() == UntouchedFlags ? 1 : 0;
}

const char* NameWithoutCpuid(std::uint32_t processorType) {
    // A Cyrix is a Cyrix whatever Windows took it for.
    if (CyrixDivisionTest() == 1) return CyrixName;
    for (const ProcessorTypeName& row : ProcessorTypeNames) {
        if (row.ProcessorType == processorType) return row.Name;
    }
    return UnknownProcessorName;
}

}  // namespace velk
