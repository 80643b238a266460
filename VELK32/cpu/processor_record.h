// The one process-wide record of what CPUID reported: the snapshot that the
// last report (or velk32_GetCpuid) took, the registers of the leaf that
// velk32_CpuidFunction ran last, and velk32_flag's permission. Zero at load;
// the library's lock guards it.
#pragma once

#include <cstdint>

#include "cpu/cpuid_snapshot.h"

namespace velk {

struct ProcessorRecordData {
    CpuidSnapshot Snapshot;
    CpuidRegisters LastRegisters;  // the leaf last run through RunCpuidLeaf
    std::uint8_t SerialNumberAllowed;
};

extern ProcessorRecordData ProcessorRecord;

}  // namespace velk
