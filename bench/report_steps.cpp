// Where the time of a report goes: the driver's steps timed one by one, and
// the CPUID instructions the report executes. The steps are called here in
// the driver's order, so that each can be timed; the whole report is timed
// through the export itself, and the sum of the steps is shown beside it.
#include <windows.h>

#include <vector>

#include "bench_options.h"
#include "clock_views.h"
#include "cpu/processor_instructions.h"
#include "cpu/processor_record.h"
#include "report/environment_report.h"
#include "report/memory.h"
#include "report/report_platform.h"
#include "report/resource_lines.h"
#include "result_table.h"
#include "sample_summary.h"
#include "velk32.h"
#include "winenv/shell_version_lines.h"
#include "winenv/windows_version_line.h"

namespace velk::bench {

namespace {

constexpr unsigned CpuidCostRuns = 1000;

// One row per step of the driver, in its order, with what its time is made
// of.
struct Step {
    const char* Name;
    const char* Cost;
};
const Step Steps[] = {
    {"header and processor line (naming through CPUID)",
     "naming runs CPUID, each run a trip to the hypervisor in a virtual machine"},
    {"processor sections (CPUID detail, cache and TLB, feature flags)",
     "the cache list runs leaf 0 and leaf 2 afresh for each of the 41 descriptors it can name, and the flag "
     "table formats 32 rows"},
    {"Windows version line", "the line is formatted from the version captured at load"},
    {"shell component lines (registry)",
     "the lines read the registry, each read a round trip to the "
     "wineserver under Wine"},
    {"resource lines (memory, screen, names, time)",
     "the lines ask Windows for the memory status, the screen, the work area, the names and the time, each "
     "call a round trip to the wineserver under Wine"},
    {"hand-off into the global block", "the text is copied into a new global block"},
};
constexpr int StepCount = sizeof(Steps) / sizeof(Steps[0]);

void TimeSteppedReport(std::vector<double> (&steps)[StepCount]) {
    std::int64_t mark = CounterNow();
    int step = 0;
    const auto lap = [&] {
        const std::int64_t now = CounterNow();
        steps[step++].push_back(MillisecondsBetween(mark, now));
        mark = now;
    };
    ReportText text = StartReport();
    SYSTEM_INFO info;
    CurrentReportPlatform().GetSystemInfo(&info);
    ProcessorRecord.Signature = 0;
    text = AppendProcessorLine(text, info);
    lap();
    text = AppendCpuidSections(text, ClockLine::Measured);
    lap();
    text = AppendWindowsVersionLine(text);
    lap();
    text = AppendShellVersionLines(text);
    lap();
    text = AppendResourceLines(text);
    lap();
    HGLOBAL block = HandOffReport(text);
    lap();
    GlobalFree(block);
}

ProcessorInstructions RealInstructions;
unsigned CpuidRuns = 0;
CpuidRegisters CountingCpuid(std::uint32_t leaf) {
    ++CpuidRuns;
    return RealInstructions.Cpuid(leaf);
}

// CPUID executions of one report, and what one costs here (in a virtual
// machine each is a trip to the hypervisor). Returns the executions.
unsigned MeasureCpuid() {
    ResetProcessorInstructions();
    RealInstructions = CurrentProcessorInstructions();
    ProcessorInstructions counting = RealInstructions;
    counting.Cpuid = CountingCpuid;
    InstallProcessorInstructions(counting);
    CpuidRuns = 0;
    GlobalFree(velk32_GetEnvironment());
    const unsigned perReport = CpuidRuns;
    ResetProcessorInstructions();

    const std::int64_t start = CounterNow();
    for (unsigned i = 0; i < CpuidCostRuns; ++i) RealInstructions.Cpuid(0);
    const double microseconds = MillisecondsBetween(start, CounterNow()) * 1000 / CpuidCostRuns;
    PrintRow("CPUID executions per report",
             Format("%u, %.2f us each: %.3f ms", perReport, microseconds, perReport * microseconds / 1000));
    return perReport;
}

double TimeResourceLines() {
    const std::int64_t start = CounterNow();
    FreeMemory(AppendResourceLines(nullptr));
    return MillisecondsBetween(start, CounterNow());
}

// The resource lines alone, and right after as many CPUID runs as a report
// makes, in alternating blocks (the effect outlasts one measurement): in a
// virtual machine the platform calls that follow a run of CPUID
// instructions take longer.
// Returns how many times as long they take after the CPUID runs.
double MeasureAfterCpuid(const BenchOptions& options, unsigned cpuidRuns) {
    constexpr unsigned Block = 25;
    std::vector<double> alone, after;
    for (unsigned i = 0; i < options.Reports; ++i) {
        if (i / Block % 2 == 0) {
            alone.push_back(TimeResourceLines());
            continue;
        }
        for (unsigned run = 0; run < cpuidRuns; ++run) RealInstructions.Cpuid(run % 2 == 0 ? 0 : 2);
        after.push_back(TimeResourceLines());
    }
    const double aloneMs = Summarise(alone).Median;
    const double afterMs = Summarise(after).Median;
    PrintRow("resource lines alone / right after a report's CPUID runs: median",
             Format("%.3f / %.3f ms", aloneMs, afterMs));
    return aloneMs > 0 ? afterMs / aloneMs : 1;
}

}  // namespace

void RunReportSteps(const BenchOptions& options, bool explain) {
    std::vector<double> steps[StepCount];
    InstallClockView(ClockView::NoCounter);
    for (unsigned i = 0; i < options.Reports; ++i) TimeSteppedReport(steps);
    double sum = 0, medians[StepCount];
    int largest = 0;
    for (int step = 0; step < StepCount; ++step) {
        medians[step] = Summarise(steps[step]).Median;
        sum += medians[step];
        if (medians[step] > medians[largest]) largest = step;
        PrintRow(Format("step: %s", Steps[step].Name).c_str(), Format("%.3f ms median", medians[step]));
    }
    PrintRow("the steps' medians added up", Format("%.3f ms", sum));
    const unsigned cpuidRuns = MeasureCpuid();
    const double slowdown = MeasureAfterCpuid(options, cpuidRuns);
    RemoveClockView();
    if (!explain) return;
    PrintNote(
        Format("The report without the clock spends most in the %s (%.3f ms of %.3f ms): %s. Those are the "
               "calls and instructions its lines are made from, kept as they are.",
               Steps[largest].Name, medians[largest], sum, Steps[largest].Cost));
    if (slowdown >= 1.5)
        PrintNote(Format(
            "The resource lines take %.1f times as long right after the %u CPUID runs of a report as "
            "alone (row above): on a virtual processor each CPUID is a trip to the hypervisor, and the "
            "platform calls that follow are slower for it. Nearly all the runs are the cache list's, "
            "which asks leaf 2 afresh for every descriptor it can name.",
            slowdown, cpuidRuns));
}

}  // namespace velk::bench
