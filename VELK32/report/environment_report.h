// The environment report driver: the header, the processor line's frame,
// the sections in report order, and the hand-off into a global block.
#pragma once

#include <windows.h>

#include <cstdint>

#include "cpu/cpuid_snapshot.h"
#include "cpu/processor_naming.h"
#include "text/report_text.h"

namespace velk {

// "プロセッサ   :", the label that the processor section starts with.
extern const char ProcessorLabel[];

// The version line, then the banner line and the processor label.
ReportText StartReport();

// The processor count line: label, count, " [", one mark per bit of the
// active mask from bit 0 to 31 ("o" set, "x" clear), "]".
ReportText AppendProcessorCountLine(ReportText text, std::uint32_t count, std::uint32_t activeMask);

// The processor of the report: on x86 takes the CPUID snapshot into cpu,
// once for the whole report (leaf 3 only with serialNumberAllowed), and
// names the processor from it; on other architectures clears the snapshot
// and names the architecture. The name may point into cpu.
ProcessorName IdentifyProcessor(const SYSTEM_INFO& info, bool serialNumberAllowed, CpuidSnapshot& cpu);

// The processor name after the label, then the count line on machines with
// two or more processors.
ReportText AppendProcessorLine(ReportText text, const SYSTEM_INFO& info, const char* name);

// The CPUID sections that end the processor section, present only when the
// snapshot holds CPUID data (Signature nonzero): the CPUID detail lines,
// the cache and TLB lines and the feature flag block; brandIndex is the
// one that naming consulted.
ReportText AppendCpuidSections(ReportText text, const CpuidSnapshot& cpu, std::uint8_t brandIndex);

// One report's processor section while it is written: the machine, the
// permission as the report read it, and the snapshot and name that belong
// to this report alone. It holds the 4 KB of leaf-2 sets, so it lives on
// the frame of whoever writes the section, never in shared storage.
struct ProcessorSection {
    SYSTEM_INFO Info;
    bool SerialNumberAllowed;
    CpuidSnapshot Cpu;
    ProcessorName Name;  // may point into Cpu.BrandString
};

// The steps of the processor section in report order. The driver (and so
// velk-replay), the fuzz tests and the benchmark's step timing all walk this
// one table, so the order is written once, in the table.
struct ProcessorSectionStep {
    const char* Label;  // what the benchmark calls the step
    ReportText (*Run)(ReportText text, ProcessorSection& section);
};
extern const ProcessorSectionStep ProcessorSectionSteps[];
extern const int ProcessorSectionStepCount;

// Every step in turn over a section of its own: the snapshot taken (leaf 3
// only with serialNumberAllowed), the processor named, the processor line
// and the CPUID sections written. The clock of the detail lines is measured
// here, and no lock of the library's is held meanwhile.
ReportText AppendProcessorSection(ReportText text, const SYSTEM_INFO& info, bool serialNumberAllowed);

// Copies the text into a new movable global block of its length + 1 bytes
// and releases it. An absent text hands off the empty text. Returns the
// block, or null when it cannot be allocated.
HGLOBAL HandOffReport(ReportText text);

}  // namespace velk
