#include "cpu/cpuid_detail_lines.h"

#include <windows.h>

#include "cpu/clock_sources.h"
#include "cpu/processor_clock.h"
#include "cpu/processor_naming.h"
#include "velk32.h"

namespace velk {

namespace {

// Labels of 13 bytes of code page 932 text and a colon, so that the values
// stand under the processor name; the logical processor label is longer.
const char SignatureLabel[] = "\r\nCPUID        :";
const char BrandIdLabel[] = "\r\nBrand ID     :";
const char SerialNumberLabel[] = "\r\nシリアル番号 :";
const char VendorLabel[] = "\r\nベンダーID   :";
const char ClockFormat[] = "\r\nCPUクロック  :%lu.%lu MHz";
const char StandardRangeFormat[] = "\r\n標準CPUID関数:%08xh - %08xh";
const char ExtendedRangeFormat[] = "\r\n拡張CPUID関数:%08xh - %08xh";
const char LogicalProcessorFormat[] = "\r\n仮想プロセッサの個数:%u";

constexpr std::uint32_t HyperThreadingBit = 1u << 28;
constexpr std::uint32_t ExtendedLeafRange = 0x80000000;

unsigned HighHalf(std::uint32_t value) { return value >> 16; }
unsigned LowHalf(std::uint32_t value) { return value & 0xFFFF; }

ReportText AppendSignatureLine(ReportText text, const CpuidSnapshot& cpu) {
    char value[16];
    wsprintfA(value, "%04xh", static_cast<unsigned>(cpu.Signature));
    text = AppendText(text, SignatureLabel);
    return AppendText(text, value);
}

ReportText AppendBrandIdLine(ReportText text, const CpuidSnapshot& cpu, std::uint8_t brandIndex) {
    if (brandIndex == 0) return text;
    char value[16];
    wsprintfA(value, "%02xh (", static_cast<unsigned>(brandIndex));
    text = AppendText(text, BrandIdLabel);
    text = AppendText(text, value);
    const char* name = NameByBrandIndex(brandIndex, cpu.Signature);
    if (*name == '\0') return AppendText(text, "Unknown)");
    text = AppendText(text, name);
    return AppendText(text, ")");
}

// The 96 bits are leaf 1's EAX (the signature) above leaf 3's EDX and ECX.
// The snapshot holds leaf 3 only with the caller's permission and the
// feature switched on.
ReportText AppendSerialNumberLine(ReportText text, const CpuidSnapshot& cpu) {
    if (!cpu.HasSerialNumber) return text;
    text = AppendText(text, SerialNumberLabel);
    const std::uint32_t upper = cpu.Signature;
    const std::uint32_t middle = cpu.SerialNumberLeaf.Edx;
    const std::uint32_t lower = cpu.SerialNumberLeaf.Ecx;
    char value[32];
    wsprintfA(value, "%04X-%04X-%04X-%04X-%04X-%04X", HighHalf(upper), LowHalf(upper), HighHalf(middle),
              LowHalf(middle), HighHalf(lower), LowHalf(lower));
    return AppendText(text, value);
}

ReportText AppendVendorLine(ReportText text, const CpuidSnapshot& cpu) {
    text = AppendText(text, VendorLabel);
    return AppendText(text, cpu.VendorString);
}

// Only processors that report extended leaves beyond 0x80000000 have a
// HighestExtendedLeaf, so the second line is theirs alone.
ReportText AppendLeafRangeLines(ReportText text, const CpuidSnapshot& cpu) {
    char line[64];
    wsprintfA(line, StandardRangeFormat, 0u, static_cast<unsigned>(cpu.HighestStandardLeaf));
    text = AppendText(text, line);
    if (cpu.HighestExtendedLeaf < ExtendedLeafRange) return text;
    wsprintfA(line, ExtendedRangeFormat, static_cast<unsigned>(ExtendedLeafRange),
              static_cast<unsigned>(cpu.HighestExtendedLeaf));
    return AppendText(text, line);
}

ReportText AppendLogicalProcessorLine(ReportText text, const CpuidSnapshot& cpu) {
    if ((cpu.StandardFeatures & HyperThreadingBit) == 0) return text;
    char line[48];
    wsprintfA(line, LogicalProcessorFormat, static_cast<unsigned>((cpu.Leaf1Ebx >> 16) & 0xFF));
    return AppendText(text, line);
}

}  // namespace

std::uint32_t AverageProcessorClock() {
    // Ten results of 32 bits each can pass 2^31 together; their sum is kept
    // in 64 bits so that no measurement, however wild, turns the mean over.
    // The measurement itself, not the export: the report has checked the
    // time-stamp counter in its own record and runs no CPUID for it again.
    std::uint64_t sum = 0;
    int measured = 0;
    while (measured < ClockMeasurements) {
        // A measurement that gave up (or found no counter to measure with)
        // says nothing of the clock and stays out of the mean. The series
        // ends there: after a counter that stopped, each further measurement
        // would wait out the bound of its wait again.
        const std::uint32_t result = MeasureProcessorClock(ClockSourcesSeam.Current());
        if (result == 0) break;
        sum += result;
        ++measured;
    }
    return measured != 0 ? static_cast<std::uint32_t>(sum / measured) : 0;
}

ReportText AppendClockLine(ReportText text, std::uint32_t averageTenths) {
    if (averageTenths == 0) return text;
    char line[64];
    wsprintfA(line, ClockFormat, static_cast<unsigned long>(averageTenths / 10),
              static_cast<unsigned long>(averageTenths % 10));
    return AppendText(text, line);
}

ReportText AppendCpuidDetailLines(ReportText text, const CpuidSnapshot& cpu, std::uint8_t brandIndex) {
    text = AppendSignatureLine(text, cpu);
    text = AppendBrandIdLine(text, cpu, brandIndex);
    text = AppendSerialNumberLine(text, cpu);
    text = AppendVendorLine(text, cpu);
    // RDTSC faults on a processor without a time-stamp counter.
    if ((cpu.StandardFeatures & TimeStampCounterFlag) != 0)
        text = AppendClockLine(text, AverageProcessorClock());
    text = AppendLeafRangeLines(text, cpu);
    return AppendLogicalProcessorLine(text, cpu);
}

}  // namespace velk
