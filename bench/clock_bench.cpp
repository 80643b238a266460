// velk32_GetProcessorClock on its own: time and passes per call, and how
// close 20 calls come to the host's time-stamp rate. Where they miss, the
// diagnostic rows show what limits a window of 1000 counter ticks.
#include <windows.h>

#include <cmath>
#include <string>

#include "bench_options.h"
#include "clock_views.h"
#include "result_table.h"
#include "sample_summary.h"
#include "velk32.h"

namespace velk::bench {

namespace {

constexpr double ClockTargetPercent = 0.05;
constexpr unsigned CounterCostReadings = 100000;
constexpr unsigned PriorityCostRounds = 1000;
// 50 ticks of synchronisation and 1000 of window, at the least.
constexpr double TicksPerPass = 1050;

// What the thread priority calls of one pass cost: a read, a raise to
// time-critical and the restore.
double PriorityCallsPerPassMs() {
    const HANDLE thread = GetCurrentThread();
    const std::int64_t start = CounterNow();
    for (unsigned i = 0; i < PriorityCostRounds; ++i) {
        const int saved = GetThreadPriority(thread);
        SetThreadPriority(thread, THREAD_PRIORITY_TIME_CRITICAL);
        SetThreadPriority(thread, saved);
    }
    return MillisecondsBetween(start, CounterNow()) / PriorityCostRounds;
}

double CounterFrequency() {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(frequency.QuadPart);
}

// Returns the median of the passes per call.
double MeasureClockAlone(const BenchOptions& options) {
    std::vector<double> times, passes, passTimes;
    unsigned fullCalls = 0;
    InstallClockView(ClockView::Counting);
    TakeClockTally();
    for (unsigned i = 0; i < options.ClockCalls; ++i) {
        const std::int64_t start = CounterNow();
        velk32_GetProcessorClock();
        times.push_back(MillisecondsBetween(start, CounterNow()));
        const unsigned used = TakeClockTally().Passes;
        passes.push_back(used);
        if (used > 0) passTimes.push_back(times.back() / used);
        if (used >= 20) ++fullCalls;
    }
    RemoveClockView();
    const Summary time = Summarise(times);
    const Summary pass = Summarise(passes);
    PrintRow("time per call: median / p95 / min",
             Format("%.3f / %.3f / %.3f ms", time.Median, time.P95, time.Minimum));
    PrintRow("passes per call: median (min to max)",
             Format("%.0f (%.0f to %.0f); %u of %u calls ran all 20", pass.Median, pass.Minimum, pass.Maximum,
                    fullCalls, options.ClockCalls));
    PrintRow(
        "time per pass: median (the counter ticks of its waits alone)",
        Format("%.3f ms (%.3f ms)", Summarise(passTimes).Median, TicksPerPass * 1000 / CounterFrequency()));
    PrintRow("thread priority calls of one pass (a read, a raise, a restore)",
             Format("%.3f ms", PriorityCallsPerPassMs()));
    return pass.Median;
}

struct CallResults {
    Summary Mhz;
    double ErrorPercent;   // of the median against the reference
    double SpreadPercent;  // (max - min) / median
};

CallResults MeasureCalls(unsigned count, double referenceMhz) {
    std::vector<double> mhz;
    for (unsigned i = 0; i < count; ++i) mhz.push_back(velk32_GetProcessorClock() / 10.0);
    const Summary summary = Summarise(mhz);
    return {summary, (summary.Median - referenceMhz) / referenceMhz * 100,
            (summary.Maximum - summary.Minimum) / summary.Median * 100};
}

Verdict WithinPercent(double percent) { return Within(std::fabs(percent), ClockTargetPercent); }

// What one counter reading costs, in time and in ticks of the counter.
double CounterReadingTicks(double* nanoseconds) {
    LARGE_INTEGER reading;
    const std::int64_t start = CounterNow();
    for (unsigned i = 0; i < CounterCostReadings; ++i) QueryPerformanceCounter(&reading);
    const double ticks = static_cast<double>(CounterNow() - start) / CounterCostReadings;
    *nanoseconds = ticks * 1e9 / CounterFrequency();
    return ticks;
}

struct WindowShares {
    double Percent[4];       // windows of 1000, 1001, 1002 and more counter ticks
    double LateSyncPercent;  // windows whose synchronisation wait was over at its first reading
};

// The windows of real calls: their length in counter ticks, and their
// time-stamp ticks over the microseconds the clock counts for them (whole
// ones) and over their exact length, all windows together as the clock
// totals them, and one by one.
WindowShares DescribeWindows(unsigned calls, double referenceMhz) {
    WindowShares shares = {{0, 0, 0, 0}, 0};
    InstallClockView(ClockView::WindowRecording);
    for (unsigned i = 0; i < calls; ++i) velk32_GetProcessorClock();
    RemoveClockView();
    const std::vector<WindowRecord> windows = TakeWindowRecords();
    if (windows.empty()) return shares;

    const double ticksPerMicrosecond = CounterFrequency() / 1e6;
    unsigned lengths[4] = {0, 0, 0, 0};  // 1000, 1001, 1002, more
    double stamps = 0, countedTotal = 0, exactTotal = 0, lateSyncs = 0;
    std::vector<double> counted, exact;
    for (const WindowRecord& window : windows) {
        // Only a counter that stopped leaves a window short; the call gave 0.
        if (window.CounterTicks < 1000) continue;
        lengths[window.CounterTicks >= 1003 ? 3 : window.CounterTicks - 1000] += 1;
        const double wholeMicroseconds = std::floor(window.CounterTicks / ticksPerMicrosecond);
        const double exactMicroseconds = window.CounterTicks / ticksPerMicrosecond;
        if (window.SyncReadings == 1) ++lateSyncs;
        stamps += window.StampTicks;
        countedTotal += wholeMicroseconds;
        exactTotal += exactMicroseconds;
        counted.push_back(window.StampTicks / wholeMicroseconds);
        exact.push_back(window.StampTicks / exactMicroseconds);
    }
    for (int i = 0; i < 4; ++i) shares.Percent[i] = lengths[i] * 100.0 / static_cast<double>(windows.size());
    PrintRow("window length in counter ticks",
             Format("1000: %.0f %%, 1001: %.0f %%, 1002: %.0f %%, more: %.0f %% of %u windows",
                    shares.Percent[0], shares.Percent[1], shares.Percent[2], shares.Percent[3],
                    static_cast<unsigned>(windows.size())));
    shares.LateSyncPercent = lateSyncs * 100 / static_cast<double>(windows.size());
    PrintRow("synchronisation waits already over at their first reading",
             Format("%.0f %% of the windows", shares.LateSyncPercent));
    const Summary countedMhz = Summarise(counted);
    const Summary exactMhz = Summarise(exact);
    const auto error = [&](double mhz) { return (mhz - referenceMhz) / referenceMhz * 100; };
    PrintRow("these windows over whole microseconds, as the clock counts: error (one window: min to max)",
             Format("%+.3f %% (%.1f to %.1f MHz)", error(stamps / countedTotal), countedMhz.Minimum,
                    countedMhz.Maximum));
    PrintRow("the same windows over their exact length: error (one window: min to max)",
             Format("%+.3f %% (%.1f to %.1f MHz)", error(stamps / exactTotal), exactMhz.Minimum,
                    exactMhz.Maximum));
    return shares;
}

struct ClockFindings {
    CallResults Calls;
    CallResults Slowed;
    double ReadingTicks;
    double MedianPasses;
    WindowShares Windows;
};

void ExplainClockLimit(const ClockFindings& found) {
    std::string lateSync;
    if (found.Windows.LateSyncPercent >= 50)
        lateSync = Format(
            "; and in %.0f %% the synchronisation wait was over at its first reading, because the thread "
            "priority calls before it outlast its 50 ticks, so the window began anywhere within a tick "
            "instead "
            "of on one",
            found.Windows.LateSyncPercent);
    PrintNote(Format(
        "A window of 1000 counter ticks knows its own length only to about one tick, 0.1 %% of it, whatever "
        "the counter's rate. Here one counter reading takes %.1f ticks; %.0f %% of the windows ended at 1000 "
        "ticks and %.0f %% at 1001%s. The window is counted in whole microseconds, which drops any part of "
        "one. Each pass result is a whole MHz (%.3f %% of this clock), and a call stops once three of them "
        "lie "
        "within 1 MHz of their mean, so a call averages few windows (%.0f passes in the median call).",
        found.ReadingTicks, found.Windows.Percent[0], found.Windows.Percent[1], lateSync.c_str(),
        100.0 / found.Calls.Mhz.Median, found.MedianPasses));
    const bool slowedHolds = WithinPercent(found.Slowed.ErrorPercent) == Verdict::Holds &&
                             WithinPercent(found.Slowed.SpreadPercent) == Verdict::Holds;
    PrintNote(
        slowedHolds
            ? "The same code over windows 100 times longer holds both targets (row above): the counters "
              "agree with the kernel's rate, and what limits the calls is the window of 1000 ticks "
              "with its whole microseconds and the agreement test, the measurement's own, kept as "
              "they are."
            : "Even over windows 100 times longer the same code misses a target (row above), so the "
              "counters themselves scatter on this host, besides the limit of the 1000-tick window.");
}

void MeasureAccuracy(const BenchOptions& options, double medianPasses) {
    if (options.ReferenceMhz <= 0) {
        PrintRow("reference", "not available (the host reports no time-stamp rate)");
        return;
    }
    PrintRow("reference", Format("%.3f MHz, %s", options.ReferenceMhz, options.ReferenceSource.c_str()));
    const CallResults calls = MeasureCalls(options.AccuracyCalls, options.ReferenceMhz);
    PrintRow("results: median (min to max)",
             Format("%.1f MHz (%.1f to %.1f)", calls.Mhz.Median, calls.Mhz.Minimum, calls.Mhz.Maximum));
    PrintRow("relative error of the median", Format("%+.3f %%", calls.ErrorPercent), "within 0.05 %",
             WithinPercent(calls.ErrorPercent));
    PrintRow("spread (max - min) / median", Format("%.3f %%", calls.SpreadPercent), "within 0.05 %",
             WithinPercent(calls.SpreadPercent));

    ClockFindings found = {calls, {}, 0, medianPasses, {}};
    double nanoseconds = 0;
    found.ReadingTicks = CounterReadingTicks(&nanoseconds);
    PrintRow("one performance counter reading",
             Format("%.0f ns, %.2f counter ticks", nanoseconds, found.ReadingTicks));
    found.Windows = DescribeWindows(options.AccuracyCalls, options.ReferenceMhz);

    InstallClockView(ClockView::SlowedCounter);
    found.Slowed = MeasureCalls(options.AccuracyCalls, options.ReferenceMhz);
    RemoveClockView();
    PrintRow("same calls, counter seen 100 times slower (10 ms windows): error / spread",
             Format("%+.3f %% / %.3f %%", found.Slowed.ErrorPercent, found.Slowed.SpreadPercent));

    if (WithinPercent(calls.ErrorPercent) == Verdict::Missed ||
        WithinPercent(calls.SpreadPercent) == Verdict::Missed)
        ExplainClockLimit(found);
}

}  // namespace

void RunClockBenchmark(const BenchOptions& options) {
    PrintSection(Format("velk32_GetProcessorClock alone: %u calls", options.ClockCalls).c_str());
    const double medianPasses = MeasureClockAlone(options);
    PrintSection(
        Format("Clock accuracy: %u calls against the host's time-stamp rate", options.AccuracyCalls).c_str());
    MeasureAccuracy(options, medianPasses);
}

}  // namespace velk::bench
