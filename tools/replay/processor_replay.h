// The processor section of the report on a recorded processor, as velk-replay
// prints it.
#pragma once

#include <cstdint>
#include <string>

#include "cpu/cpuid_snapshot.h"
#include "replay/cpuid_dump.h"

namespace velk::test {

// Whether the replayed library has been given the serial number permission
// (velk32_flag) before the report.
enum class SerialNumber : std::uint8_t { NotAllowed, Allowed };

// The bytes that the report would hold from the processor label to the end
// of the processor section on the dump's processor, with the library freshly
// loaded: code page 932, every line after the first beginning with CR LF.
// The processor count line (a fact of the machine, not of the processor)
// is left out, and so is the clock line: the clock is measured as on a
// machine without a performance counter, since a dump records no counters.
std::string ReplayProcessorSection(const CpuidDump& dump, SerialNumber serial = SerialNumber::NotAllowed);

// The snapshot that a report takes on the dump's processor, through the
// library's own capture over a fake processor that answers from the dump.
CpuidSnapshot SnapshotOfDump(const CpuidDump& dump, SerialNumber serial = SerialNumber::NotAllowed);

// SYSTEM_INFO's dwProcessorType that Windows reports for the dump's family:
// 386, 486, or 586 for family 5 and above.
std::uint32_t ProcessorTypeOf(const CpuidDump& dump);

}  // namespace velk::test
