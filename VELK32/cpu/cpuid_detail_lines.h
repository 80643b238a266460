// The raw CPUID facts that follow the processor line: signature, brand
// index, serial number, vendor, measured clock, leaf ranges and logical
// processor count.
#pragma once

#include <cstdint>

#include "cpu/cpuid_snapshot.h"
#include "text/report_text.h"

namespace velk {

// The clock measurements that the clock line averages.
constexpr int ClockMeasurements = 10;

// Appends the detail lines of the snapshot, each behind its own condition;
// brandIndex is the one that naming consulted (0: no Brand ID line).
// Measures the clock up to ClockMeasurements times when the processor has a
// time-stamp counter; without a performance counter nothing is measured and
// the clock line stays out.
ReportText AppendCpuidDetailLines(ReportText text, const CpuidSnapshot& cpu, std::uint8_t brandIndex);

// The mean of up to ClockMeasurements clock measurements, in tenths of a
// MHz, truncated. The series ends at the first measurement that gives 0
// (no counter, or one that stopped), which stays out of the mean; 0 when
// the first one does.
std::uint32_t AverageProcessorClock();

// "CPUクロック  :" with the average as MHz and tenths; nothing for 0.
ReportText AppendClockLine(ReportText text, std::uint32_t averageTenths);

}  // namespace velk
