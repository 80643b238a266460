// The in-process benchmark: a Windows console program over the library's
// static core, so that it reaches the heap and clock seams. Prints the rows
// of the table, one per line with tab-separated fields, for the runner.
//   velk_bench [--reports N] [--clock-calls N] [--accuracy-calls N]
//              [--scaling-runs N] [--thread-reports N] [--thread-rounds N]
//              [--reference-mhz MHZ]
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench_options.h"
#include "winenv/optional_functions.h"
#include "winenv/version_capture.h"

namespace {

bool ParseOptions(int argc, char** argv, velk::bench::BenchOptions& options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const char* name = argv[i];
        const char* value = argv[i + 1];
        const unsigned count = static_cast<unsigned>(std::strtoul(value, nullptr, 10));
        if (std::strcmp(name, "--reports") == 0) {
            options.Reports = count;
            options.WarmUp = count < 10 ? 1 : 10;
        } else if (std::strcmp(name, "--clock-calls") == 0) {
            options.ClockCalls = count;
        } else if (std::strcmp(name, "--accuracy-calls") == 0) {
            options.AccuracyCalls = count;
        } else if (std::strcmp(name, "--scaling-runs") == 0) {
            options.ScalingRuns = count;
        } else if (std::strcmp(name, "--thread-reports") == 0) {
            options.ThreadReports = count;
        } else if (std::strcmp(name, "--thread-rounds") == 0) {
            options.ThreadRounds = count;
        } else if (std::strcmp(name, "--reference-mhz") == 0) {
            options.ReferenceMhz = std::strtod(value, nullptr);
        } else {
            return false;
        }
    }
    return argc % 2 == 1;
}

}  // namespace

int main(int argc, char** argv) {
    velk::bench::BenchOptions options;
    if (!ParseOptions(argc, argv, options) || options.Reports == 0 || options.ClockCalls == 0 ||
        options.AccuracyCalls == 0 || options.ScalingRuns == 0 || options.ThreadReports == 0 ||
        options.ThreadRounds == 0) {
        std::fputs(
            "usage: velk_bench [--reports N] [--clock-calls N] [--accuracy-calls N] [--scaling-runs N]\n"
            "                  [--thread-reports N] [--thread-rounds N] [--reference-mhz MHZ]\n",
            stderr);
        return 2;
    }
    // as VELK32.dll's load notification does
    velk::FindOptionalFunctions();
    velk::CaptureVersions();
    velk::bench::RunReportBenchmark(options);
    velk::bench::RunClockBenchmark(options);
    velk::bench::RunScalingBenchmark(options);
    velk::bench::RunConcurrencyBenchmark(options);
    // as the unload notification does
    velk::ReleaseVersions();
    return 0;
}
