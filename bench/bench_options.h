// How much the in-process benchmark measures, from its command line.
#pragma once

namespace velk::bench {

struct BenchOptions {
    unsigned Reports = 200;       // timed reports of each kind
    unsigned WarmUp = 10;         // reports before the timed ones
    unsigned ClockCalls = 200;    // velk32_GetProcessorClock timed on its own
    unsigned AccuracyCalls = 20;  // calls compared with the reference rate
    unsigned ScalingRuns = 50;    // timed builds of each text
    unsigned ThreadReports = 10;  // reports each thread makes in a concurrency run
    unsigned ThreadRounds = 5;    // concurrency runs of each thread count
    double ReferenceMhz = 0;      // the host's time-stamp rate; 0 when unknown
};

void RunReportBenchmark(const BenchOptions& options);
void RunClockBenchmark(const BenchOptions& options);
void RunScalingBenchmark(const BenchOptions& options);
void RunConcurrencyBenchmark(const BenchOptions& options);

}  // namespace velk::bench
