// The CPUID detail lines over snapshots set by hand, a fake processor for
// the serial number leaf and a fake clock for the measured clock (a machine
// without a performance counter where the clock is not the point).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "cpu/cpuid_detail_lines.h"
#include "cpu/cpuid_snapshot.h"
#include "replay/fake_clock.h"
#include "replay/fake_processor.h"
#include "support/report_texts.h"
#include "text/memory.h"

namespace velk {
namespace {

using test::FakeClock;
using test::FakeProcessor;
using test::Take;

constexpr std::uint32_t TimeStampCounter = 1u << 4;
constexpr std::uint32_t SerialNumberPresent = 1u << 18;
constexpr std::uint32_t HyperThreading = 1u << 28;

struct RecordFacts {
    std::uint32_t Signature;
    std::uint8_t BrandIndex;
    const char* Vendor;
    std::uint32_t Features;
    std::uint32_t HighestStandardLeaf;
    std::uint32_t HighestExtendedLeaf;
    std::uint32_t Leaf1Ebx;
};

// The snapshot the lines read, and the brand index that naming consulted.
CpuidSnapshot Snapshot;
std::uint8_t BrandIndex;

void SetRecord(const RecordFacts& facts) {
    ClearCpuidSnapshot(Snapshot);
    Snapshot.Signature = facts.Signature;
    BrandIndex = facts.BrandIndex;
    std::strcpy(Snapshot.VendorString, facts.Vendor);
    Snapshot.StandardFeatures = facts.Features;
    Snapshot.HighestStandardLeaf = facts.HighestStandardLeaf;
    Snapshot.HighestExtendedLeaf = facts.HighestExtendedLeaf;
    Snapshot.Leaf1Ebx = facts.Leaf1Ebx;
}

std::string Lines() { return Take(AppendCpuidDetailLines(nullptr, Snapshot, BrandIndex)); }

class CpuidDetailLinesBase : public testing::Test {
protected:
    FakeProcessor Processor;
};

// The lines other than the clock's. None of these records has a time-stamp
// counter; should one get it, the clock still reads no real counter.
class CpuidDetailLines : public CpuidDetailLinesBase {
protected:
    FakeClock Clock{FakeClock::NoCounter};
};

// The clock line, each case under a fake clock of its own.
class CpuidClockLine : public CpuidDetailLinesBase {};

TEST_F(CpuidDetailLines, WritesEachLineBehindItsCondition) {
    static const struct {
        const char* Label;
        RecordFacts Facts;
        std::string Expected;
    } cases[] = {
        {"the three lines every processor has",
         {0x686, 0, "GenuineIntel", 0, 2, 0, 0},
         "\r\nCPUID        :0686h"
         "\r\nベンダーID   :GenuineIntel"
         "\r\n標準CPUID関数:00000000h - 00000002h"},
        {"a signature above 0xFFFF keeps all its digits; extended leaves",
         {0x106A5, 0, "GenuineIntel", 0, 0xB, 0x80000008, 0},
         "\r\nCPUID        :106a5h"
         "\r\nベンダーID   :GenuineIntel"
         "\r\n標準CPUID関数:00000000h - 0000000bh"
         "\r\n拡張CPUID関数:80000000h - 80000008h"},
        {"a signature of eight digits",
         {0x12345678, 0, "GenuineIntel", 0, 1, 0, 0},
         "\r\nCPUID        :12345678h"
         "\r\nベンダーID   :GenuineIntel"
         "\r\n標準CPUID関数:00000000h - 00000001h"},
        {"brand index with a name",
         {0x683, 2, "GenuineIntel", 0, 3, 0, 0x02},
         "\r\nCPUID        :0683h"
         "\r\nBrand ID     :02h (Intel Pentium III Processor)"
         "\r\nベンダーID   :GenuineIntel"
         "\r\n標準CPUID関数:00000000h - 00000003h"},
        {"brand index whose name depends on the signature",
         {0x6B4, 3, "GenuineIntel", 0, 2, 0, 0x03},
         "\r\nCPUID        :06b4h"
         "\r\nBrand ID     :03h (Intel Pentium III Xeon)"
         "\r\nベンダーID   :GenuineIntel"
         "\r\n標準CPUID関数:00000000h - 00000002h"},
        {"brand index without a name",
         {0x695, 0x12, "GenuineIntel", 0, 2, 0, 0x12},
         "\r\nCPUID        :0695h"
         "\r\nBrand ID     :12h (Unknown)"
         "\r\nベンダーID   :GenuineIntel"
         "\r\n標準CPUID関数:00000000h - 00000002h"},
        {"brand index 5 names nothing either",
         {0x686, 5, "GenuineIntel", 0, 2, 0, 0x05},
         "\r\nCPUID        :0686h"
         "\r\nBrand ID     :05h (Unknown)"
         "\r\nベンダーID   :GenuineIntel"
         "\r\n標準CPUID関数:00000000h - 00000002h"},
        {"a vendor string that begins with blanks keeps them",
         {0x486, 0, "         IBM", 0, 1, 0, 0},
         "\r\nCPUID        :0486h"
         "\r\nベンダーID   :         IBM"
         "\r\n標準CPUID関数:00000000h - 00000001h"},
        {"hyper-threading with one logical processor",
         {0xF29, 0, "GenuineIntel", HyperThreading, 2, 0x80000004, 0x00010000},
         "\r\nCPUID        :0f29h"
         "\r\nベンダーID   :GenuineIntel"
         "\r\n標準CPUID関数:00000000h - 00000002h"
         "\r\n拡張CPUID関数:80000000h - 80000004h"
         "\r\n仮想プロセッサの個数:1"},
        {"logical processors: bits 16 to 23 of leaf 1 EBX alone",
         {0xF34, 0, "GenuineIntel", HyperThreading, 5, 0x80000008, 0xFF10FF09},
         "\r\nCPUID        :0f34h"
         "\r\nベンダーID   :GenuineIntel"
         "\r\n標準CPUID関数:00000000h - 00000005h"
         "\r\n拡張CPUID関数:80000000h - 80000008h"
         "\r\n仮想プロセッサの個数:16"},
        {"a count without the hyper-threading bit is not shown",
         {0xF34, 0, "GenuineIntel", 0, 5, 0, 0x00020000},
         "\r\nCPUID        :0f34h"
         "\r\nベンダーID   :GenuineIntel"
         "\r\n標準CPUID関数:00000000h - 00000005h"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Label);
        SetRecord(row.Facts);
        EXPECT_EQ(Lines(), row.Expected);
    }
}

TEST_F(CpuidDetailLines, LabelsPutEveryValueUnderTheProcessorName) {
    SetRecord({0x686, 2, "GenuineIntel", HyperThreading | SerialNumberPresent, 2, 0x80000004, 0x00020002});
    Snapshot.HasSerialNumber = true;
    const std::string text = Lines();

    // Every line's label is 13 bytes and a colon; the logical processor
    // label is 20 bytes and a colon.
    std::size_t lines = 0;
    for (std::size_t start = text.find("\r\n"); start != std::string::npos;
         start = text.find("\r\n", start + 2)) {
        const std::size_t end = text.find("\r\n", start + 2);
        const std::string line = text.substr(start + 2, end == std::string::npos ? end : end - start - 2);
        SCOPED_TRACE(line);
        const std::size_t colon = line.rfind("仮想", 0) == 0 ? 20 : 13;
        ASSERT_GT(line.size(), colon);
        EXPECT_EQ(line[colon], ':');
        EXPECT_EQ(line.find(':'), colon);
        ++lines;
    }
    EXPECT_EQ(lines, 7u);
}

TEST_F(CpuidDetailLines, SerialNumberNeedsThePermissionAndTheFeatureBit) {
    static const struct {
        std::uint8_t Allowed;
        std::uint32_t Features;
        bool Shown;
    } cases[] = {
        {1, SerialNumberPresent, true},
        {1, 0, false},
        {0, SerialNumberPresent, false},
        {0, 0, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << "permission " << int(row.Allowed) << ", bit 18 " << row.Features);
        // Leaf 1's EAX is the upper 32 bits; leaf 3 holds the middle and
        // lower 32 bits, in EDX and ECX.
        Processor.SetVendor(3, "GenuineIntel");
        Processor.SetSignature(0x00000686, 0, row.Features);
        Processor.SetLeaf(3, {0x11111111, 0x22222222, 0x9ABCDEF0, 0x12345678});
        Processor.ClearCounts();
        CaptureCpuidSnapshot(Snapshot, row.Allowed == 1);
        // Without the permission the serial number leaf never runs.
        const std::vector<std::uint32_t>& run = Processor.LeavesRun();
        EXPECT_EQ(std::find(run.begin(), run.end(), 3u) != run.end(), row.Shown);

        Processor.ClearCounts();
        const std::string text = Take(AppendCpuidDetailLines(nullptr, Snapshot, 0));
        const std::string line = "\r\nシリアル番号 :0000-0686-1234-5678-9ABC-DEF0\r\nベンダーID   :";
        EXPECT_EQ(text.find(line) != std::string::npos, row.Shown) << text;
        EXPECT_EQ(text.find("シリアル") != std::string::npos, row.Shown);
        EXPECT_TRUE(Processor.LeavesRun().empty());
    }
}

TEST_F(CpuidDetailLines, SerialNumberShowsSixUppercaseGroupsOfFourDigits) {
    Processor.SetVendor(3, "GenuineIntel");
    Processor.SetSignature(0x000106A5, 0, SerialNumberPresent);
    Processor.SetLeaf(3, {0, 0, 0x0000000F, 0xABCD0001});
    CaptureCpuidSnapshot(Snapshot, true);
    const std::string text = Take(AppendCpuidDetailLines(nullptr, Snapshot, 0));
    EXPECT_NE(text.find("\r\nシリアル番号 :0001-06A5-ABCD-0001-0000-000F\r\n"), std::string::npos) << text;
}

TEST_F(CpuidClockLine, AveragesUpToTenMeasurements) {
    static const struct {
        const char* Label;
        std::vector<std::uint32_t> Results;
        unsigned Measurements;
        std::string Line;  // empty: no clock line
    } cases[] = {
        {"the first measurement gives 0: nothing measured", {0}, 1, ""},
        {"an average of 5", {5}, 10, "\r\nCPUクロック  :0.5 MHz"},
        {"an average of 19943", {19943}, 10, "\r\nCPUクロック  :1994.3 MHz"},
        {"an average of 4668", {4668}, 10, "\r\nCPUクロック  :466.8 MHz"},
        {"whole MHz", {20000}, 10, "\r\nCPUクロック  :2000.0 MHz"},
        {"the mean is truncated: 199437 / 10",
         {19943, 19943, 19943, 19943, 19943, 19943, 19943, 19943, 19943, 19950},
         10,
         "\r\nCPUクロック  :1994.3 MHz"},
        // A measurement that gave up stays out of the mean and ends the
        // series: (20000 + 19990) / 2.
        {"a measurement that gave up is left out", {20000, 19990, 0}, 3, "\r\nCPUクロック  :1999.5 MHz"},
        // 179494 / 9 = 19943.7...
        {"nine measured, the tenth gave up",
         {19943, 19943, 19943, 19943, 19943, 19943, 19943, 19943, 19950, 0},
         10,
         "\r\nCPUクロック  :1994.3 MHz"},
        {"the first gave up, so nothing after it counts", {0, 20000}, 1, ""},
        {"ten results past 2^31 together", {300000000}, 10, "\r\nCPUクロック  :30000000.0 MHz"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Label);
        FakeClock clock(row.Results);
        SetRecord({0x686, 0, "GenuineIntel", TimeStampCounter, 2, 0, 0});
        const std::string text = Lines();
        EXPECT_EQ(clock.Measurements(), row.Measurements);
        const std::string expected = "\r\nCPUID        :0686h\r\nベンダーID   :GenuineIntel" + row.Line +
                                     "\r\n標準CPUID関数:00000000h - 00000002h";
        EXPECT_EQ(text, expected);
    }
}

TEST_F(CpuidClockLine, IsMeasuredOnlyWithATimeStampCounterAndShownOnlyWithACounter) {
    static const struct {
        const char* Label;
        std::uint32_t Features;
        bool PerformanceCounter;
        unsigned Measurements;
        bool Shown;
    } cases[] = {
        {"time-stamp counter, performance counter", TimeStampCounter, true, 10, true},
        {"no time-stamp counter: RDTSC would fault", ~TimeStampCounter, true, 0, false},
        {"no performance counter: the first measurement gives 0", TimeStampCounter, false, 1, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Label);
        FakeClock clock = row.PerformanceCounter ? FakeClock({19943}) : FakeClock(FakeClock::NoCounter);
        SetRecord({0x686, 0, "GenuineIntel", row.Features, 2, 0, 0});
        const std::string text = Lines();
        EXPECT_EQ(clock.Measurements(), row.Measurements);
        EXPECT_EQ(text.find("CPUクロック") != std::string::npos, row.Shown);
    }
}

// A performance counter that has stopped: the first measurement gives up
// once its first wait has seen more than 200 ms go by on the tick count, in
// more than one step (202 readings of it: when the wait begins and after
// each of 201 pairs), and nothing after it is measured, so the line stays
// out and the report goes on in a fifth of a second.
TEST_F(CpuidClockLine, StoppedCounterEndsTheMeasurementsWithinTheBound) {
    test::FrozenCounterClock clock;
    SetRecord({0x686, 0, "GenuineIntel", TimeStampCounter, 2, 0, 0});
    const std::string text = Lines();
    EXPECT_EQ(clock.Measurements(), 1u);
    EXPECT_EQ(clock.TickReads(), 202u);
    EXPECT_EQ(clock.CounterReads(), 1u + 201);
    EXPECT_EQ(text,
              "\r\nCPUID        :0686h\r\nベンダーID   :GenuineIntel\r\n標準CPUID関数:00000000h - 00000002h");
}

// A processor of 1996 MHz on a system whose tick count steps every 55 ms, as
// Windows 95, 98 and Me step it: 200 ten-call means, each begun at another
// place before a step, so that over them the step falls on every part of
// the ten measurements (they take about 3.2 ms of the machine's time); in
// every other one the thread also loses the processor for 60 ms at some
// tick reading. Every mean is within 1 % of the true clock (19960 tenths).
TEST_F(CpuidClockLine, MeansStayTrueOnA55MillisecondTimer) {
    constexpr std::uint32_t TrueMhz = 1996;
    constexpr std::uint32_t TrueTenths = 19960;
    constexpr int Means = 200;
    constexpr std::uint64_t SpanNanoseconds = 3400000;  // a little more than ten measurements take
    SetRecord({0x686, 0, "GenuineIntel", TimeStampCounter, 2, 0, 0});
    std::uint32_t lowest = TrueTenths, highest = TrueTenths;
    int outside = 0;
    for (int i = 0; i < Means; ++i) {
        test::CoarseTimerClock clock(TrueMhz, 55, SpanNanoseconds * i / Means);
        if (i % 2 == 1) clock.LoseProcessorBefore(1 + static_cast<unsigned>(i) * 7 % 3000, 60);
        const std::uint32_t mean = AverageProcessorClock();
        EXPECT_EQ(clock.Measurements(), 10u) << "mean " << i;
        if (mean * 100 < TrueTenths * 99 || mean * 100 > TrueTenths * 101) ++outside;
        if (mean < lowest) lowest = mean;
        if (mean > highest) highest = mean;
    }
    EXPECT_EQ(outside, 0) << "lowest " << lowest << ", highest " << highest;
}

// The same system with a counter that stops at the start of the report: the
// measurement gives up after the fourth step of the tick count (220 ms),
// nothing after it is measured, and the line stays out.
TEST_F(CpuidClockLine, StoppedCounterOnA55MillisecondTimerEndsWellWithinASecond) {
    test::CoarseTimerClock clock(1996, 55, 0);
    clock.StopCounter();
    SetRecord({0x686, 0, "GenuineIntel", TimeStampCounter, 2, 0, 0});
    const std::string text = Lines();
    EXPECT_EQ(clock.Measurements(), 1u);
    EXPECT_GT(clock.ElapsedMicroseconds(), 200000u);
    EXPECT_LT(clock.ElapsedMicroseconds(), 300000u);
    EXPECT_EQ(text.find("CPUクロック"), std::string::npos);
}

}  // namespace
}  // namespace velk
