// What the text builder costs as its text grows. Every AppendText allocates
// the combined length and copies the text so far once more, so the bytes
// copied grow with the square of the length: this machine's report beside
// texts of 1 to 16 KB built from equal pieces.
#include <windows.h>

#include <cstring>
#include <numeric>
#include <vector>

#include "bench_options.h"
#include "replay/fake_clock.h"
#include "result_table.h"
#include "sample_summary.h"
#include "support/counting_heap.h"
#include "text/memory.h"
#include "text/report_text.h"
#include "velk32.h"

namespace velk::bench {

namespace {

constexpr unsigned PieceLength = 40;
constexpr unsigned TextKilobytes[] = {1, 2, 4, 8, 16};

// The heap counts of one build, the time of `runs` more. The bytes copied
// are the sizes of the blocks asked for, which AppendText fills with the
// text so far and the piece; the only other blocks a report can ask for are
// the registry texts of an Internet Explorer older than version 4.
template <typename Build>
void PrintCost(const char* measure, unsigned runs, Build build) {
    std::size_t length = 0;
    unsigned allocations = 0;
    double bytesCopied = 0;
    {
        test::CountingHeap heap;
        length = build();
        allocations = heap.Requests();
        bytesCopied = std::accumulate(heap.RequestSizes().begin(), heap.RequestSizes().end(), 0.0);
    }
    std::vector<double> times;
    for (unsigned i = 0; i < runs; ++i) {
        const std::int64_t start = CounterNow();
        build();
        times.push_back(MillisecondsBetween(start, CounterNow()));
    }
    PrintRow(measure,
             Format("%u bytes: %.3f ms median, %.0f bytes copied in %u allocations",
                    static_cast<unsigned>(length), Summarise(times).Median, bytesCopied, allocations));
}

std::size_t BuildReport() {
    HGLOBAL block = velk32_GetEnvironment();
    const std::size_t length = std::strlen(static_cast<const char*>(GlobalLock(block)));
    GlobalUnlock(block);
    GlobalFree(block);
    return length;
}

}  // namespace

void RunScalingBenchmark(const BenchOptions& options) {
    {
        // The clock kept out, so that the row shows the text's cost alone.
        test::FakeClock noCounter(test::FakeClock::NoCounter);
        PrintCost("text builder: the report, clock kept out", options.ScalingRuns, BuildReport);
    }
    char piece[PieceLength + 1];
    std::memset(piece, 'x', PieceLength);
    piece[PieceLength] = '\0';
    for (const unsigned kilobytes : TextKilobytes) {
        const unsigned pieces = kilobytes * 1024 / PieceLength;
        PrintCost(Format("text builder: %u KB from %u-byte pieces", kilobytes, PieceLength).c_str(),
                  options.ScalingRuns, [&] {
                      ReportText text = nullptr;
                      for (unsigned i = 0; i < pieces; ++i) text = AppendText(text, piece);
                      const std::size_t length = std::strlen(text);
                      FreeMemory(text);
                      return length;
                  });
    }
}

}  // namespace velk::bench
