// velk32_GetEnvironment in process: the whole report, the report without
// its clock, and the driver's steps of the latter timed one by one.
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_options.h"
#include "cpu/serial_number_permission.h"
#include "cpuid_counter.h"
#include "replay/cpuid_dump.h"
#include "replay/fake_clock.h"
#include "replay/fake_processor.h"
#include "report/environment_report.h"
#include "report/report_platform.h"
#include "report/resource_lines.h"
#include "result_table.h"
#include "sample_summary.h"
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

// A Pentium III whose leaf 2 counts 255 result sets and holds 0xFF, and
// whose leaf 4 never reports a subleaf of type 0: the most that one report
// can be asked to run.
std::string HostileDump() {
    std::string dump =
        "CPUID 00000000: 00000004-756E6547-6C65746E-49656E69\n"
        "CPUID 00000001: 00000672-00000000-00000000-0383FBFF\n"
        "CPUID 00000002: 030201FF-000000FF-00000000-0C040843\n"
        "CPUID 00000002: 00000000-00000000-00000000-00000000\n"
        "CPUID 80000000: 80000004-00000000-00000000-00000000\n";
    for (int subleaf = 0; subleaf < 40; ++subleaf)
        dump += "CPUID 00000004: 00000121-01C0003F-0000003F-00000000\n";
    return dump;
}

// Leaves 0, 1, 3 and 7, and 0x80000000 to 0x80000006: at most one run each
// beside the runs of leaf 2 and the cache subleaves of leaves 4 and
// 0x8000001D (each at most 16).
constexpr unsigned MostRunsBesideSetsAndSubleaves = 11;

void PrintCpuidRuns(const char* measure, CpuidCounter& counter) {
    GlobalFree(velk32_GetEnvironment());
    const CpuidRuns runs = counter.TakeRuns();
    PrintRow(measure, Format("%u (%u of leaf 2, %u subleaves)", runs.All, runs.Leaf2, runs.Subleaves),
             "at most 11 beside leaf 2 and the subleaves",
             Within(runs.All - runs.Leaf2 - runs.Subleaves, MostRunsBesideSetsAndSubleaves));
}

// The driver's steps in its order: the header, the processor section's
// steps from the driver's own table, and the lines after it.
std::vector<const char*> StepNames() {
    std::vector<const char*> names = {"header and system information"};
    for (int step = 0; step < ProcessorSectionStepCount; ++step)
        names.push_back(ProcessorSectionSteps[step].Label);
    for (const char* name : {"Windows version line", "shell component lines", "resource lines",
                             "hand-off into the global block"})
        names.push_back(name);
    return names;
}

// The driver's steps, called here in its order so that each can be timed;
// the whole report is timed through the export itself.
void TimeSteppedReport(std::vector<std::vector<double>>& steps) {
    std::int64_t mark = CounterNow();
    std::size_t step = 0;
    const auto lap = [&] {
        const std::int64_t now = CounterNow();
        steps[step++].push_back(MillisecondsBetween(mark, now));
        mark = now;
    };
    ReportText text = StartReport();
    ProcessorSection section;
    ReportPlatformSeam.Current().GetSystemInfo(&section.Info);
    section.SerialNumberAllowed = SerialNumberAllowed();
    lap();
    for (int processorStep = 0; processorStep < ProcessorSectionStepCount; ++processorStep) {
        text = ProcessorSectionSteps[processorStep].Run(text, section);
        lap();
    }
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

    // Counted through the processor seam, over the real processor and over
    // a fake one that answers from a dump.
    {
        CpuidCounter counter;
        PrintCpuidRuns("CPUID executions per report: this processor", counter);
    }
    {
        test::CpuidDump dump;
        std::string error;
        if (!test::ParseCpuidDump(HostileDump(), &dump, &error)) {
            std::fprintf(stderr, "velk_bench: %s\n", error.c_str());
            return;
        }
        test::FakeProcessor processor(dump);
        CpuidCounter counter;
        PrintCpuidRuns("CPUID executions per report: a dump of 255 leaf-2 sets and an endless leaf 4",
                       counter);
    }

    const std::vector<const char*> names = StepNames();
    std::vector<std::vector<double>> steps(names.size());
    for (unsigned i = 0; i < options.Reports; ++i) TimeSteppedReport(steps);
    for (std::size_t step = 0; step < names.size(); ++step)
        PrintRow(Format("step without the clock: %s", names[step]).c_str(),
                 Format("%.3f ms median", Summarise(steps[step]).Median));
}

}  // namespace velk::bench
