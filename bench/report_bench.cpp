// velk32_GetEnvironment in process: the first report of a process, the
// whole report, the report without its clock line's measurements, the
// clock's share, and what a report costs the heap.
#include <windows.h>
// psapi.h needs the types of windows.h.
#include <psapi.h>

#include <cstring>
#include <numeric>

#include "bench_options.h"
#include "clock_views.h"
#include "report/resource_probe.h"
#include "result_table.h"
#include "sample_summary.h"
#include "support/counting_heap.h"
#include "velk32.h"
#include "winenv/version_capture.h"

namespace velk::bench {

namespace {

constexpr double WholeReportTargetMs = 25;
constexpr double ReportWithoutClockTargetMs = 1;
constexpr unsigned HeapCountedReports = 20;

double TimeOneReport(std::size_t* length = nullptr) {
    const std::int64_t start = CounterNow();
    HGLOBAL block = velk32_GetEnvironment();
    const std::int64_t end = CounterNow();
    if (length != nullptr) *length = std::strlen(static_cast<const char*>(GlobalLock(block)));
    GlobalUnlock(block);
    GlobalFree(block);
    return MillisecondsBetween(start, end);
}

std::vector<double> TimeReports(unsigned count) {
    std::vector<double> times;
    for (unsigned i = 0; i < count; ++i) times.push_back(TimeOneReport());
    return times;
}

std::string MedianP95Minimum(const Summary& summary, const char* unit = "ms") {
    return Format("%.3f / %.3f / %.3f %s", summary.Median, summary.P95, summary.Minimum, unit);
}

std::size_t PeakWorkingSetKb() {
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof(counters);
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof(counters))) return 0;
    return counters.PeakWorkingSetSize / 1024;
}

// The first GetDC of a process is timed on its own: Wine loads its display
// driver there.
double FirstGetDcMs = 0;
HDC WINAPI TimedGetDc(HWND window) {
    const std::int64_t start = CounterNow();
    HDC dc = GetDC(window);
    FirstGetDcMs += MillisecondsBetween(start, CounterNow());
    return dc;
}

// What VELK32.dll's load notification does, for the core linked in here.
void MeasureStartUp() {
    const std::int64_t start = CounterNow();
    CaptureVersions();
    PrintRow("start-up: the version capture of the load notification",
             Format("%.2f ms", MillisecondsBetween(start, CounterNow())));
    PrintNote(
        "The start-up is paid once by every process that loads VELK32.dll, the floor program of the "
        "end-to-end rows as much as VELKBAT.exe: the capture loads the system's COMCTL32.DLL to ask its "
        "version, and under Wine that first load sets up the process's desktop too.");
}

void MeasureFirstReport() {
    CurrentResourcePlatform().GetDC = TimedGetDc;
    const double first = TimeOneReport();
    ResetResourcePlatform();
    PrintRow("first report of the process",
             Format("%.2f ms, of which the first GetDC %.2f ms", first, FirstGetDcMs));
    if (FirstGetDcMs > first / 2)
        PrintNote(
            "The first report of a process is timed apart: its first GetDC, which the screen line needs, is "
            "where Wine sets up the process's desktop and display driver.");
}

// Returns the median.
double MeasureWholeReport(const BenchOptions& options) {
    const Summary whole = Summarise(TimeReports(options.Reports));
    PrintRow("whole report: median / p95 / min", MedianP95Minimum(whole), "median < 25 ms",
             Within(whole.Median, WholeReportTargetMs));
    return whole.Median;
}

// Returns whether the target holds.
bool MeasureReportWithoutClock(const BenchOptions& options) {
    InstallClockView(ClockView::NoCounter);
    TakeClockTally();
    const Summary rest = Summarise(TimeReports(options.Reports));
    RemoveClockView();
    const Verdict verdict = Within(rest.Median, ReportWithoutClockTargetMs);
    PrintRow("report without the clock: median / p95 / min", MedianP95Minimum(rest), "median < 1 ms",
             verdict);
    return verdict == Verdict::Holds;
}

struct ClockShare {
    unsigned Calls;   // clock calls of a report
    double MedianMs;  // time inside them
};

// The same reports timed whole and inside their clock calls.
ClockShare MeasureClockShare(const BenchOptions& options) {
    std::vector<double> clock, rest, passes;
    unsigned calls = 0;
    InstallClockView(ClockView::Counting);
    TakeClockTally();
    for (unsigned i = 0; i < options.Reports; ++i) {
        const double whole = TimeOneReport();
        const ClockTally tally = TakeClockTally();
        clock.push_back(tally.Milliseconds);
        rest.push_back(whole - tally.Milliseconds);
        passes.push_back(tally.Passes);
        calls = tally.Calls;
    }
    RemoveClockView();

    const char* needs = "the CPUID detail lines, whose clock line calls velk32_GetProcessorClock ten times";
    if (calls == 0) {
        PrintNotAvailable("time in the clock calls per report: median / p95 / min", needs);
        PrintNotAvailable("clock calls and passes per report", needs);
        return {0, 0};
    }
    const Summary passSummary = Summarise(passes);
    const Summary clockSummary = Summarise(clock);
    PrintRow("time in the clock calls per report: median / p95 / min", MedianP95Minimum(clockSummary));
    PrintRow("rest of the same reports: median / p95 / min", MedianP95Minimum(Summarise(rest)));
    PrintRow("clock calls and passes per report",
             Format("%u calls, %.0f passes median (%.0f to %.0f)", calls, passSummary.Median,
                    passSummary.Minimum, passSummary.Maximum));
    return {calls, clockSummary.Median};
}

// Allocations and the bytes of the blocks they ask for, which AppendText
// fills by copying the text so far and the piece: the bytes it copies. The
// only other blocks a report can ask for are the registry texts of an
// Internet Explorer older than version 4.
void MeasureHeap() {
    std::vector<double> allocations, bytes;
    std::size_t length = 0;
    {
        test::CountingHeap heap;
        for (unsigned i = 0; i < HeapCountedReports; ++i) {
            const unsigned before = heap.Requests();
            TimeOneReport(&length);
            const auto& sizes = heap.RequestSizes();
            allocations.push_back(heap.Requests() - before);
            bytes.push_back(std::accumulate(sizes.begin() + before, sizes.end(), 0.0));
        }
    }
    const double medianBytes = Summarise(bytes).Median;
    PrintRow("heap allocations per report", Format("%.0f", Summarise(allocations).Median));
    PrintRow("bytes copied by AppendText per report",
             Format("%.0f (%.0f x the report's length)", medianBytes, medianBytes / length));
    PrintRow("report length", Format("%u bytes", static_cast<unsigned>(length)));
}

}  // namespace

void RunReportBenchmark(const BenchOptions& options) {
    PrintSection(Format("Report in process: velk32_GetEnvironment, %u reports of each kind after %u warm-up",
                        options.Reports, options.WarmUp)
                     .c_str());
    MeasureStartUp();
    const std::size_t startKb = PeakWorkingSetKb();
    MeasureFirstReport();
    TimeReports(options.WarmUp);
    const double wholeMs = MeasureWholeReport(options);
    const bool withoutClockHolds = MeasureReportWithoutClock(options);
    RunReportSteps(options, !withoutClockHolds);
    const ClockShare clock = MeasureClockShare(options);
    MeasureHeap();
    PrintRow("peak working set of the process",
             Format("%u KB (%u KB before the first report)", static_cast<unsigned>(PeakWorkingSetKb()),
                    static_cast<unsigned>(startKb)));
    if (clock.Calls == 0) {
        PrintNote(
            "The report does not measure the clock yet, so the whole report and the report without the "
            "clock are the same report.");
    } else if (wholeMs > WholeReportTargetMs) {
        PrintNote(
            Format("The %u clock calls take %.1f ms of the median report: the clock line averages that "
                   "many measurements, each of 3 to 20 windows of about 1,050 counter ticks, and they are "
                   "kept as they are.",
                   clock.Calls, clock.MedianMs));
    }
}

}  // namespace velk::bench
