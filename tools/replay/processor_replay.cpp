#include "replay/processor_replay.h"

#include "cpu/cpuid_snapshot.h"
#include "cpu/processor_naming.h"
#include "cpu/serial_number_permission.h"
#include "replay/fake_clock.h"
#include "replay/fake_processor.h"
#include "report/environment_report.h"
#include "text/memory.h"
#include "text/report_text.h"
#include "velk32.h"

namespace velk::test {

std::uint32_t ProcessorTypeOf(const CpuidDump& dump) {
    const auto leaf1 = dump.Leaves.find(1);
    const std::uint32_t family = leaf1 == dump.Leaves.end() ? 0 : (leaf1->second.front().Eax >> 8) & 0xF;
    if (family == 3) return 386;
    if (family == 4) return 486;
    return 586;
}

CpuidSnapshot SnapshotOfDump(const CpuidDump& dump, SerialNumber serial) {
    FakeProcessor processor(dump);
    CpuidSnapshot snapshot;
    CaptureCpuidSnapshot(snapshot, serial == SerialNumber::Allowed);
    return snapshot;
}

std::string ReplayProcessorSection(const CpuidDump& dump, SerialNumber serial) {
    FakeProcessor processor(dump);
    // A dump records no counters: the section is written as on a machine
    // without a performance counter, which has no clock line.
    FakeClock clock(FakeClock::NoCounter);
    ForgetSerialNumberPermission();
    if (serial == SerialNumber::Allowed) velk32_flag(VELK32_SERIAL_NUMBER_PERMISSION);

    // The driver's own processor section on the machine of the replay: an
    // x86 machine of one processor.
    SYSTEM_INFO info = {};
    info.dwProcessorType = ProcessorTypeOf(dump);
    info.dwNumberOfProcessors = 1;
    ReportText text = DuplicateText(ProcessorLabel);
    text = AppendProcessorSection(text, info, SerialNumberAllowed());

    std::string section = text != nullptr ? text : "";
    FreeMemory(text);
    return section;
}

}  // namespace velk::test
