// How much the in-process benchmark measures, from its command line.
#pragma once

#include <string>

namespace velk::bench {

struct BenchOptions {
    unsigned Reports = 200;        // timed reports of each kind
    unsigned WarmUp = 10;          // reports before the timed ones
    unsigned ClockCalls = 200;     // velk32_GetProcessorClock timed on its own
    unsigned AccuracyCalls = 20;   // calls compared with the reference rate
    unsigned ScalingReports = 50;  // timed reports of each length
    double ReferenceMhz = 0;       // the host's time-stamp rate; 0 when unknown
    std::string ReferenceSource;   // where ReferenceMhz comes from
};

void RunReportBenchmark(const BenchOptions& options);
// Called by RunReportBenchmark: the report without the clock, step by step,
// with a note on the dearest step when `explain` is set.
void RunReportSteps(const BenchOptions& options, bool explain);
void RunClockBenchmark(const BenchOptions& options);
void RunScalingBenchmark(const BenchOptions& options);

}  // namespace velk::bench
