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
// and names the architecture.
ProcessorName IdentifyProcessor(const SYSTEM_INFO& info, bool serialNumberAllowed, CpuidSnapshot& cpu);

// The processor name after the label, then the count line on machines with
// two or more processors.
ReportText AppendProcessorLine(ReportText text, const SYSTEM_INFO& info, const char* name);

// The CPUID sections that end the processor section, present only when the
// snapshot holds CPUID data (Signature nonzero): the CPUID detail lines,
// the cache and TLB lines and the feature flag block; brandIndex is the
// one that naming consulted. The driver and velk-replay both write them
// through here.
ReportText AppendCpuidSections(ReportText text, const CpuidSnapshot& cpu, std::uint8_t brandIndex);

// Copies the text into a new movable global block of its length + 1 bytes
// and releases it. An absent text hands off the empty text. Returns the
// block, or null when it cannot be allocated.
HGLOBAL HandOffReport(ReportText text);

}  // namespace velk
