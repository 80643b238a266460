// velk32_GetEnvironment in process: the whole report, the report without
// its clock, and the driver's steps of the latter timed one by one.
#include <windows.h>

#include <vector>

#include "bench_options.h"
#include "cpu/processor_record.h"
#include "report/environment_report.h"
#include "report/report_platform.h"
#include "report/resource_lines.h"
#include "result_table.h"
#include "sample_summary.h"
#include "support/fake_clock.h"
#include "velk32.h"
#include "winenv/shell_version_lines.h"
#include "winenv/windows_version_line.h"

namespace velk::bench {

namespace {

constexpr double WholeReportTargetMs = 25;
constexpr double ReportWithoutClockTargetMs = 1;

double TimeOneReport() {
    const std::int64_t start = CounterNow();
    HGLOBAL block = velk32_GetEnvironment();
    const double milliseconds = MillisecondsBetween(start, CounterNow());
    GlobalFree(block);
    return milliseconds;
}

Summary TimeReports(unsigned count) {
    std::vector<double> times;
    for (unsigned i = 0; i < count; ++i) times.push_back(TimeOneReport());
    return Summarise(times);
}

const char* const StepNames[] = {
    "header and processor line", "processor sections", "Windows version line",
    "shell component lines",     "resource lines",     "hand-off into the global block",
};
constexpr int StepCount = sizeof(StepNames) / sizeof(StepNames[0]);

// The driver's steps, called here in its order so that each can be timed;
// the whole report is timed through the export itself.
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
    ReportPlatformSeam.Current().GetSystemInfo(&info);
    CpuidSnapshot& cpu = ProcessorRecord.Snapshot;
    const ProcessorName name = IdentifyProcessor(info, ProcessorRecord.SerialNumberAllowed == 1, cpu);
    text = AppendProcessorLine(text, info, name.Name);
    lap();
    text = AppendCpuidSections(text, cpu, name.BrandIndex);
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

}  // namespace

void RunReportBenchmark(const BenchOptions& options) {
    TimeReports(options.WarmUp);
    const Summary whole = TimeReports(options.Reports);
    PrintRow("report: whole, median / p95 / min", MillisecondsFigure(whole), "median < 25 ms",
             Within(whole.Median, WholeReportTargetMs));

    // Without a performance counter every clock call returns at once: the
    // report less the cost of its clock line.
    test::FakeClock noCounter(test::FakeClock::NoCounter);
    const Summary rest = TimeReports(options.Reports);
    PrintRow("report without the clock: median / p95 / min", MillisecondsFigure(rest), "median < 1 ms",
             Within(rest.Median, ReportWithoutClockTargetMs));

    std::vector<double> steps[StepCount];
    for (unsigned i = 0; i < options.Reports; ++i) TimeSteppedReport(steps);
    for (int step = 0; step < StepCount; ++step)
        PrintRow(Format("step without the clock: %s", StepNames[step]).c_str(),
                 Format("%.3f ms median", Summarise(steps[step]).Median));
}

}  // namespace velk::bench
