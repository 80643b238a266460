// velk32_GetProcessorClock on its own: the time and passes of a call, and
// how close calls come to the host's time-stamp rate.
#include <windows.h>

#include <cmath>
#include <vector>

#include "bench_options.h"
#include "pass_counter.h"
#include "result_table.h"
#include "sample_summary.h"
#include "velk32.h"

namespace velk::bench {

namespace {

// The limit in percent for both the median's error and the spread.
constexpr double ClockTargetPercent = 0.05;

void MeasureCalls(unsigned count) {
    std::vector<double> times, passes;
    // Built before the first call, because it sees only the passes made while it is installed.
    PassCounter counter;
    for (unsigned i = 0; i < count; ++i) {
        const std::int64_t start = CounterNow();
        velk32_GetProcessorClock();
        times.push_back(MillisecondsBetween(start, CounterNow()));
        // Taking the count also zeroes it, so each sample holds the passes of one call.
        passes.push_back(counter.TakePasses());
    }
    PrintRow("clock: one call, median / p95 / min", MillisecondsFigure(Summarise(times)));
    const Summary pass = Summarise(passes);
    PrintRow("clock: passes per call, median (min to max)",
             Format("%.0f (%.0f to %.0f)", pass.Median, pass.Minimum, pass.Maximum));
}

// Without the host's rate there is nothing to measure against, and so no
// rows.
void MeasureAccuracy(unsigned count, double referenceMhz) {
    if (referenceMhz <= 0) return;
    std::vector<double> results;
    // The call returns tenths of a megahertz: 5002 becomes 500.2 MHz.
    for (unsigned i = 0; i < count; ++i) results.push_back(velk32_GetProcessorClock() / 10.0);
    const Summary mhz = Summarise(results);
    // Signed, so the row shows whether the clock reads fast or slow; the target is tested on the
    // magnitude. 500.2 against 500 gives +0.04 %, which is within it.
    const double error = (mhz.Median - referenceMhz) / referenceMhz * 100;
    // The full range, so a single stray call can miss the target: 499.9 to 500.2 around a median
    // of 500 is 0.06 %.
    const double spread = (mhz.Maximum - mhz.Minimum) / mhz.Median * 100;
    PrintRow("clock: error of the median against the host's rate",
             Format("%+.3f %% (%.1f MHz against %.3f MHz)", error, mhz.Median, referenceMhz), "within 0.05 %",
             Within(std::fabs(error), ClockTargetPercent));
    PrintRow("clock: spread, (max - min) / median",
             Format("%.3f %% (%.1f to %.1f MHz)", spread, mhz.Minimum, mhz.Maximum), "within 0.05 %",
             Within(spread, ClockTargetPercent));
}

}  // namespace

void RunClockBenchmark(const BenchOptions& options) {
    MeasureCalls(options.ClockCalls);
    MeasureAccuracy(options.AccuracyCalls, options.ReferenceMhz);
}

}  // namespace velk::bench
