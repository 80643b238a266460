// How the cost of a report grows with its length. Every AppendText copies
// the whole text so far once more, so the bytes copied grow with the square
// of the length: shown on reports of different lengths and on texts built
// from equal pieces.
#include <windows.h>

#include <cstring>
#include <numeric>

#include "bench_options.h"
#include "clock_views.h"
#include "report/memory.h"
#include "report/report_platform.h"
#include "report/report_text.h"
#include "result_table.h"
#include "sample_summary.h"
#include "support/counting_heap.h"
#include "support/fake_processor.h"
#include "velk32.h"

namespace velk::bench {

namespace {

constexpr unsigned PieceLength = 40;
constexpr unsigned TextKilobytes[] = {1, 2, 4, 8, 16};

// Leaf 2 answers every byte from 0x01 to 0xFF, 15 to a result set.
constexpr unsigned DescriptorSets = 17;

struct Cost {
    std::size_t Length;
    unsigned Allocations;
    double BytesCopied;
    double MedianMs;
};

// Heap counts from one run, time from `runs` more.
template <typename Build>
Cost MeasureCost(unsigned runs, Build build) {
    Cost cost = {};
    {
        test::CountingHeap heap;
        cost.Length = build();
        const auto& sizes = heap.RequestSizes();
        cost.Allocations = heap.Requests();
        cost.BytesCopied = std::accumulate(sizes.begin(), sizes.end(), 0.0);
    }
    std::vector<double> times;
    for (unsigned i = 0; i < runs; ++i) {
        const std::int64_t start = CounterNow();
        build();
        times.push_back(MillisecondsBetween(start, CounterNow()));
    }
    cost.MedianMs = Summarise(times).Median;
    return cost;
}

std::size_t BuildReport(bool* hasFlagTable = nullptr) {
    HGLOBAL block = velk32_GetEnvironment();
    const char* text = static_cast<const char*>(GlobalLock(block));
    const std::size_t length = std::strlen(text);
    // The feature flag block's heading begins "[CPUID" in every layout.
    if (hasFlagTable != nullptr) *hasFlagTable = std::strstr(text, "[CPUID") != nullptr;
    GlobalUnlock(block);
    GlobalFree(block);
    return length;
}

// Leaf 2 result sets that hold every descriptor byte there is, each once.
std::vector<CpuidRegisters> EveryDescriptor() {
    std::uint8_t bytes[DescriptorSets * 16] = {};
    unsigned next = 1;
    for (unsigned set = 0; set < DescriptorSets; ++set) {
        // Byte 0 of the first set's EAX is the count of sets, not a descriptor.
        bytes[set * 16] = set == 0 ? DescriptorSets : 0;
        for (unsigned i = 1; i < 16; ++i) bytes[set * 16 + i] = static_cast<std::uint8_t>(next++);
    }
    std::vector<CpuidRegisters> sets(DescriptorSets);
    std::memcpy(sets.data(), bytes, sizeof(bytes));
    return sets;
}

// The longest processor section: an AMD processor (the TLB block and the
// named extended flags) with extended leaves beyond 0x80000001 (the
// two-column flag table), every cache descriptor, every feature bit (the
// serial number line, with the permission, and the logical processor line)
// and a brand string of all 48 characters.
void MakeLongestProcessor(test::FakeProcessor& processor) {
    processor.SetVendor(3, "AuthenticAMD");
    processor.SetSignature(0x00060FB1, 0x00020800, 0xFFFFFFFF);
    processor.SetResultSets(EveryDescriptor());
    processor.SetLeaf(3, {0, 0, 0x9ABCDEF0, 0x12345678});
    processor.SetLeaf(0x80000000, {0x80000008, 0, 0, 0});
    processor.SetLeaf(0x80000001, {0, 0, 0, 0xFFFFFFFF});
    processor.SetBrandString("AMD Athlon(tm) 64 X2 Dual Core Processor 4800+ 2");
    processor.SetLeaf(0x80000005, {0, 0xFF20FF20, 0x40020140, 0x40020140});
    velk32_flag(VELK32_SERIAL_NUMBER_PERMISSION);
}

// No processor sections and no count line: the shortest report there is.
void WINAPI OneAlphaProcessor(LPSYSTEM_INFO info) {
    std::memset(info, 0, sizeof(*info));
    info->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_ALPHA;
    info->wProcessorLevel = 21164;
    info->dwNumberOfProcessors = 1;
    info->dwActiveProcessorMask = 1;
}

void PrintCost(const char* measure, const Cost& cost) {
    PrintRow(measure,
             Format("%u bytes, %u allocations, %.0f bytes copied, %.3f ms median",
                    static_cast<unsigned>(cost.Length), cost.Allocations, cost.BytesCopied, cost.MedianMs));
}

// The clock is kept out (its calls return at once), so that the rows compare
// the text alone.
void MeasureReports(const BenchOptions& options) {
    InstallClockView(ClockView::NoCounter);
    CurrentReportPlatform().GetSystemInfo = OneAlphaProcessor;
    PrintCost("shortest report (one Alpha processor: no processor sections)",
              MeasureCost(options.ScalingReports, [] { return BuildReport(); }));
    ResetReportPlatform();
    PrintCost("this machine's report", MeasureCost(options.ScalingReports, [] { return BuildReport(); }));

    const char* longest = "longest report (every cache descriptor, two-column flag table)";
    test::FakeProcessor processor;
    MakeLongestProcessor(processor);
    bool hasFlagTable = false;
    BuildReport(&hasFlagTable);
    if (hasFlagTable) {
        PrintCost(longest, MeasureCost(options.ScalingReports, [] { return BuildReport(); }));
    } else {
        PrintNotAvailable(longest, "the cache, TLB and feature flag lines in the report");
    }
    RemoveClockView();
}

void MeasureEqualPieces(const BenchOptions& options) {
    char piece[PieceLength + 1];
    std::memset(piece, 'x', PieceLength);
    piece[PieceLength] = '\0';
    for (const unsigned kilobytes : TextKilobytes) {
        const unsigned pieces = kilobytes * 1024 / PieceLength;
        const Cost cost = MeasureCost(options.ScalingReports, [&] {
            ReportText text = nullptr;
            for (unsigned i = 0; i < pieces; ++i) text = AppendText(text, piece);
            const std::size_t length = std::strlen(text);
            FreeMemory(text);
            return length;
        });
        PrintCost(Format("text of %u KB from %u-byte pieces", kilobytes, PieceLength).c_str(), cost);
    }
}

}  // namespace

void RunScalingBenchmark(const BenchOptions& options) {
    PrintSection(
        Format("Scaling: length against cost, %u runs each (the clock kept out)", options.ScalingReports)
            .c_str());
    MeasureReports(options);
    MeasureEqualPieces(options);
    PrintNote(
        "Each AppendText allocates the combined length and copies the whole text once more, so the bytes "
        "copied grow with the square of the length: the appends are the text builder's own, kept as they "
        "are.");
}

}  // namespace velk::bench
