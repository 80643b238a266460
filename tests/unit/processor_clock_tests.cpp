#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cpu/clock_sources.h"
#include "cpu/processor_clock.h"
#include "replay/fake_processor.h"
#include "velk32.h"

namespace velk {
namespace {

// The thread's own priority in the fakes: not THREAD_PRIORITY_NORMAL, so a
// restore to "normal" instead of to the saved value shows.
constexpr int OwnPriority = THREAD_PRIORITY_ABOVE_NORMAL;
const HANDLE FakeThread = reinterpret_cast<HANDLE>(0x5A5A);

// One pass as the counters see it: time-stamp ticks between the reading
// that ends the synchronisation wait and the one that ends the window, and
// the counter ticks of the window and of the wait.
struct PassScript {
    std::uint32_t StampTicks;
    std::uint32_t WindowTicks;
    std::uint32_t SyncTicks;
};

std::vector<PassScript> Windows(std::initializer_list<std::uint32_t> stampTicks) {
    std::vector<PassScript> passes;
    for (const std::uint32_t ticks : stampTicks) passes.push_back({ticks, 1000, 50});
    return passes;
}

std::vector<PassScript> Repeat(int count, const PassScript& pass) {
    return std::vector<PassScript>(count, pass);
}

// Counter sources that hand out scripted readings in order. When the script
// runs out, both counters repeat their last reading: a stopped counter
// (unless CounterStepAfterScript moves it on).
// Every call is noted in Log as one letter:
//   f frequency  h thread handle  c counter  t time stamp  g get priority
//   + raise to time-critical  = set any other priority
class ScriptedClock {
public:
    ScriptedClock() { Active = this; }
    ~ScriptedClock() { Active = nullptr; }
    ScriptedClock(const ScriptedClock&) = delete;
    ScriptedClock& operator=(const ScriptedClock&) = delete;

    BOOL FrequencyAvailable = TRUE;
    LONGLONG Frequency = 10000000;
    unsigned FailingPriorityRead = 0;  // the GetPriority call (from 1) that fails; 0 for none
    int Priority = OwnPriority;
    // Ticks the counter moves per reading once the script has run out: 0 a
    // stopped counter, -1 one that runs backwards.
    int CounterStepAfterScript = 0;
    bool StampStopped = false;  // every time-stamp reading the same value
    // The tick count: its first reading, and the milliseconds it moves on
    // at each reading (0: wall time stands still, so only the counter and
    // the reading limit end a wait).
    DWORD FirstTickCount = 0;
    DWORD TickStep = 0;

    std::string Log;
    unsigned CounterReads = 0;
    unsigned StampReads = 0;
    unsigned PriorityReads = 0;  // one per pass
    unsigned PrioritySets = 0;
    unsigned ForeignHandles = 0;  // priority calls on a handle CurrentThread did not give
    unsigned TickReads = 0;       // not in Log

    void StartAt(std::uint64_t counter, std::uint32_t stamp) {
        nextCounter = counter;
        nextStamp = stamp;
    }

    // Where a pass's counter takes one step back, by StepBack ticks: behind
    // the start reading during the synchronisation wait, or behind the
    // window's first value during the window.
    enum class StepBackIn { None, Wait, Window };

    // The start reading, three pairs of the synchronisation wait and three
    // of the window (one more pair in the wait or window that steps back).
    // The pairs before each wait's last carry time stamps that would spoil
    // the result if they were taken as a window's end.
    void AddPass(const PassScript& pass, StepBackIn where = StepBackIn::None, std::uint32_t stepBack = 0) {
        const std::uint64_t start = nextCounter;
        const std::uint64_t first = start + pass.SyncTicks;
        const std::uint64_t last = first + pass.WindowTicks;
        const std::uint32_t begin = nextStamp;
        const std::uint32_t end = begin + pass.StampTicks;
        counter.insert(counter.end(), {start, start + 1});
        stamps.insert(stamps.end(), {begin - 900});
        if (where == StepBackIn::Wait) {
            counter.push_back(start - stepBack);
            stamps.push_back(begin - 600);
        }
        counter.insert(counter.end(), {start + 49, first, first + 1});
        stamps.insert(stamps.end(), {begin - 400, begin, begin + 100});
        if (where == StepBackIn::Window) {
            counter.push_back(first - stepBack);
            stamps.push_back(begin + 150);
        }
        counter.insert(counter.end(), {first + 999, last});
        stamps.insert(stamps.end(), {end - 100, end});
        nextCounter = last + 7;
        nextStamp = end + 5000;
    }
    void AddPasses(const std::vector<PassScript>& passes) {
        for (const PassScript& pass : passes) AddPass(pass);
    }
    // Keeps only the first `readings` counter readings: the counter stops there.
    void StopCounterAfter(std::size_t readings) { counter.resize(readings); }

    ClockSources Sources() const {
        return {QueryFrequency, QueryCounter, ReadTimeStamp, CurrentThread,
                GetPriority,    SetPriority,  TickCount};
    }
    std::uint32_t Measure() const { return MeasureProcessorClock(Sources()); }

private:
    static constexpr std::size_t LogLimit = 4096;
    static ScriptedClock* Active;

    void Note(char event) {
        if (Log.size() < LogLimit) Log += event;
    }
    template <typename T>
    static T Next(const std::vector<T>& script, std::size_t& at) {
        if (script.empty()) return 0;
        return at < script.size() ? script[at++] : script.back();
    }

    static BOOL QueryFrequency(LARGE_INTEGER* frequency) {
        Active->Note('f');
        if (!Active->FrequencyAvailable) return FALSE;
        frequency->QuadPart = Active->Frequency;
        return TRUE;
    }
    static BOOL QueryCounter(LARGE_INTEGER* count) {
        Active->Note('c');
        ++Active->CounterReads;
        std::uint64_t value = Next(Active->counter, Active->counterAt);
        if (Active->counterAt == Active->counter.size()) {
            value += static_cast<std::uint64_t>(std::int64_t{Active->CounterStepAfterScript} *
                                                Active->readingsAfterScript++);
        }
        count->QuadPart = static_cast<LONGLONG>(value);
        return TRUE;
    }
    static std::uint32_t ReadTimeStamp() {
        Active->Note('t');
        ++Active->StampReads;
        const std::uint32_t stamp = Next(Active->stamps, Active->stampAt);
        return Active->StampStopped ? 0x10000000 : stamp;
    }
    static HANDLE CurrentThread() {
        Active->Note('h');
        return FakeThread;
    }
    static int GetPriority(HANDLE thread) {
        Active->Note('g');
        if (thread != FakeThread) ++Active->ForeignHandles;
        if (++Active->PriorityReads == Active->FailingPriorityRead) return THREAD_PRIORITY_ERROR_RETURN;
        return Active->Priority;
    }
    static BOOL SetPriority(HANDLE thread, int priority) {
        Active->Note(priority == THREAD_PRIORITY_TIME_CRITICAL ? '+' : '=');
        if (thread != FakeThread) ++Active->ForeignHandles;
        ++Active->PrioritySets;
        Active->Priority = priority;
        return TRUE;
    }

    static DWORD TickCount() { return Active->FirstTickCount + Active->TickStep * Active->TickReads++; }

    std::vector<std::uint64_t> counter;
    std::vector<std::uint32_t> stamps;
    std::size_t counterAt = 0;
    std::size_t stampAt = 0;
    std::uint64_t readingsAfterScript = 0;  // counter readings past the script's end, the last one's included
    std::uint64_t nextCounter = 0x0000002A00001000;
    std::uint32_t nextStamp = 0x10000000;
};

ScriptedClock* ScriptedClock::Active = nullptr;

// The calls of one pass: start reading, priority saved and raised, three
// pairs of the wait, three of the window, priority restored.
const std::string RaisedPass = "cg+ctctctctctct=";
const std::string UnraisedPass = "cgctctctctctct";

std::string Passes(int count, const std::string& pass) {
    std::string calls;
    for (int i = 0; i < count; ++i) calls += pass;
    return calls;
}

TEST(MeasureProcessorClock, PassLoopAndRounding) {
    // Unless a row says otherwise: a 10 MHz counter (1000 ticks = 100 us), the
    // low half of the counter far from a wrap.
    constexpr LONGLONG Mhz10 = 10000000;
    constexpr LONGLONG Acpi = 3579545;  // a 1000-tick window is 279 us
    constexpr std::uint64_t Counter = 0x0000002A00001000;
    constexpr std::uint32_t Stamp = 0x10000000;
    static const struct {
        const char* Label;
        LONGLONG Frequency;
        std::uint64_t CounterStart;
        std::uint32_t StampStart;
        std::vector<PassScript> Passes;
        unsigned ExpectedPasses;
        std::uint32_t ExpectedClock;
    } cases[] = {
        // 558,123 / 279 = 2000 r 123, not above 139; totals 1,674,369 / 837.
        {"worked example", Acpi, Counter, Stamp, Repeat(3, {558123, 1000, 50}), 3, 20004},
        {"only the low half of the frequency counts", 0x100000000LL + Acpi, Counter, Stamp,
         Repeat(3, {558123, 1000, 50}), 3, 20004},
        // |6000-6003| = 3, |6003-6003| = 0, |6006-6003| = 3; 6,003,000 / 300.
        {"2000 2001 2002 agree", Mhz10, Counter, Stamp, Windows({200000, 200100, 200200}), 3, 20010},
        // |6006-6002| = 4 after the third; then 2000 2002 2001 agree.
        // 800,300 over 400 us: 20007.5, hundredths 5.
        {"2000 2000 2002 run a fourth pass", Mhz10, Counter, Stamp, Windows({200000, 200000, 200200, 200100}),
         4, 20007},
        // 1 0 0 would pass the agreement test after one pass.
        {"three passes even when the first agrees with the zeros", Mhz10, Counter, Stamp,
         Windows({100, 100, 100}), 3, 10},
        // 1900 2000 2000 do not agree; the stray pass stays in the totals:
        // 790,000 over 400 us.
        {"the first three that agree end the loop, every pass counts", Mhz10, Counter, Stamp,
         Windows({190000, 200000, 200000, 200000}), 4, 19750},
        // 2000 2003 2000: |3 x 2003 - 6003| = 6; 2003 2000 2003: |3 x 2000 - 6006|
        // = 6 -- they never settle.
        // 10 x 200,000 + 10 x 200,300 over 2000 us.
        {"alternating by 3 MHz stops after 20 passes", Mhz10, Counter, Stamp,
         Windows({200000, 200300, 200000, 200300, 200000, 200300, 200000, 200300, 200000, 200300,
                  200000, 200300, 200000, 200300, 200000, 200300, 200000, 200300, 200000, 200300}),
         20, 20015},
        // Pass results 2000, 2001 (remainder 51 > 50), 2002 (remainder 50 is
        // not above half): they agree. Truncating or rounding half up would not.
        {"pass results round up only above half", Mhz10, Counter, Stamp, Windows({200000, 200051, 200250}), 3,
         20010},
        {"hundredths 5 rounds down", Mhz10, Counter, Stamp, Windows({200045, 200045, 200045}), 3, 20004},
        {"hundredths 6 rounds up", Mhz10, Counter, Stamp, Windows({200046, 200046, 200046}), 3, 20005},
        // The window starts at the reading that ended the wait (57 ticks in)
        // and is 1003 ticks long: 280 us, 560,000 / 280 = 2000.
        {"window from the reading that ended the wait to the one that ended it", Acpi, Counter, Stamp,
         Repeat(3, {560000, 1003, 57}), 3, 20000},
        // Counter low half 0xFFFFFFF0 + 49 and the window's stamps wrap.
        {"counter wraps in the wait, time stamp in the window", Mhz10, 0x00000012FFFFFFF0, 0xFFFFFF00,
         Windows({200000, 200000, 200000}), 3, 20000},
        // First value 0xFFFFFF32; the window's readings 0xFFFFFF33 and 0x319.
        {"counter and time stamp wrap in the window", Acpi, 0x00000012FFFFFF00, 0xFFFE0000,
         Repeat(3, {558123, 1000, 50}), 3, 20004},
        // 1000 x 100000 / 100,000,000 = 1 us; 6000 over 3 us.
        {"a 1 GHz counter still times a window", 1000000000, Counter, Stamp, Windows({2000, 2000, 2000}), 3,
         20000},
        // 50,000 x 100000 = 5e9: 13,968 us (32 bits would give 1969); 3 x
        // 27,936,000 x 100 = 8.38e9 as well.
        {"stretched window: products beyond 32 bits", Acpi, Counter, Stamp, Repeat(3, {27936000, 50000, 50}),
         3, 20000},
        // A tenth of the frequency is 1: 100,000,000 us a window; totals
        // 600,000,000 x 10 = 6e9 (32 bits would give 5).
        {"a counter of 10 ticks a second: totals beyond 32 bits", 10, Counter, Stamp,
         Windows({200000000, 200000000, 200000000}), 3, 20},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Label);
        ScriptedClock clock;
        clock.Frequency = row.Frequency;
        clock.StartAt(row.CounterStart, row.StampStart);
        clock.AddPasses(row.Passes);
        EXPECT_EQ(clock.Measure(), row.ExpectedClock);
        EXPECT_EQ(clock.PriorityReads, row.ExpectedPasses);
        // Raised after each pass's start reading, restored after its window.
        EXPECT_EQ(clock.Log, "fh" + Passes(row.ExpectedPasses, RaisedPass));
        EXPECT_EQ(clock.Priority, OwnPriority);
        EXPECT_EQ(clock.ForeignHandles, 0u);
    }
}

TEST(MeasureProcessorClock, UnreadablePriorityIsLeftAloneForThatPass) {
    ScriptedClock clock;
    clock.Frequency = 3579545;
    clock.FailingPriorityRead = 2;
    clock.AddPasses(Repeat(3, {558123, 1000, 50}));
    EXPECT_EQ(clock.Measure(), 20004u);
    EXPECT_EQ(clock.Log, "fh" + RaisedPass + UnraisedPass + RaisedPass);
    EXPECT_EQ(clock.Priority, OwnPriority);
}

TEST(MeasureProcessorClock, NoUsableCounterGivesZero) {
    static const struct {
        const char* Label;
        BOOL Available;
        LONGLONG Frequency;
        std::string Calls;
    } cases[] = {
        {"no performance counter", FALSE, 10000000, "f"},
        {"a frequency of 0", TRUE, 0, "f"},
        {"a frequency of 1", TRUE, 1, "f"},
        {"fewer than 10 ticks a second", TRUE, 9, "f"},
        {"low half of the frequency 0", TRUE, 0x100000000LL, "f"},
        // A tenth is 100,000,001: 1000 x 100000 / 100,000,001 = 0 us. The
        // first pass finds it out, its priority already restored.
        {"window shorter than a microsecond", TRUE, 1000000010, "fh" + RaisedPass},
        {"4 GHz counter", TRUE, 4000000000LL, "fh" + RaisedPass},
        // A tenth is 429,496,729: 0 us as well.
        {"the largest 32-bit frequency", TRUE, 0xFFFFFFFFLL, "fh" + RaisedPass},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Label);
        ScriptedClock clock;
        clock.FrequencyAvailable = row.Available;
        clock.Frequency = row.Frequency;
        clock.AddPasses(Windows({2000, 2000, 2000}));
        EXPECT_EQ(clock.Measure(), 0u);
        EXPECT_EQ(clock.Log, row.Calls);
        EXPECT_EQ(clock.Priority, OwnPriority);
    }
}

// A counter that stops advancing ends the measurement after
// ClockReadingLimit pairs of one wait, with the priority restored.
TEST(MeasureProcessorClock, StoppedCounterGivesZeroAfterTheReadingLimit) {
    static const struct {
        const char* Label;
        int ScriptedPasses;
        std::size_t CounterReadingsBeforeStop;
        unsigned Passes;
        unsigned PairsBeforeTheLimit;  // pairs read before the wait that never ends
    } cases[] = {
        {"stopped at the start reading", 1, 1, 1, 0},
        {"stopped after the synchronisation wait", 1, 4, 1, 3},
        {"stopped before the second pass", 2, 7, 2, 6},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Label);
        ScriptedClock clock;
        clock.AddPasses(Windows({200000, 200000}));
        clock.StopCounterAfter(row.CounterReadingsBeforeStop);
        EXPECT_EQ(clock.Measure(), 0u);
        EXPECT_EQ(clock.PriorityReads, row.Passes);
        EXPECT_EQ(clock.StampReads, row.PairsBeforeTheLimit + ClockReadingLimit);
        EXPECT_EQ(clock.CounterReads, row.Passes + row.PairsBeforeTheLimit + ClockReadingLimit);
        EXPECT_EQ(clock.PrioritySets, 2 * row.Passes);
        EXPECT_EQ(clock.Priority, OwnPriority);
    }
}

// A wait gives up by the tick count as well, so that a stopped counter holds
// the thread for a moment, not for 2^24 readings: once the tick count has
// moved at least twice and by more than 200 ms since the wait began. The
// tick count is read when a wait begins and after each pair that does not
// end it. A working counter is never cut short, not by a tick count that
// steps 55 ms at a time as on Windows 95, 98 and Me, nor by one jump of
// it, as when the thread loses the processor for a while.
TEST(MeasureProcessorClock, StoppedCounterGivesUpOnceTheTickCountMovedTwiceAndPast200Milliseconds) {
    constexpr std::size_t NeverStops = 0;
    static const struct {
        const char* Label;
        DWORD FirstTickCount;
        DWORD TickStep;
        std::size_t CounterReadingsBeforeStop;
        unsigned Passes;
        unsigned PairsRead;
        unsigned TickReads;
        std::uint32_t ExpectedClock;
    } cases[] = {
        // The 201st pair reads 201 ms after the wait began.
        {"stopped at the start reading, 1 ms a reading", 0, 1, 1, 1, 201, 202, 0},
        {"the tick count wraps around meanwhile", 0xFFFFFF80, 1, 1, 1, 201, 202, 0},
        // 16, 32, ..., 208 ms.
        {"ticks of 16 ms: the 13th pair is past the bound", 0, 16, 1, 1, 13, 14, 0},
        // 55, 110, 165, 220 ms.
        {"ticks of 55 ms: the fourth pair is past the bound", 0, 55, 1, 1, 4, 5, 0},
        // 250 ms after the first pair, but only one step: one pair more.
        {"one step of 250 ms is not enough", 0, 250, 1, 1, 2, 3, 0},
        // Three pairs in each wait of the first pass, each wait with its own
        // beginning: 3 + 3 tick readings; then the wait that never ends.
        {"stopped before the second pass", 0, 1, 7, 2, 6 + 201, 3 + 3 + 202, 0},
        // The worked example's passes: 3 x 6 pairs, 3 x 6 tick readings.
        {"a working counter is not cut short", 0, 1, NeverStops, 3, 18, 18, 20004},
        // Each wait sees the tick count at 0, 55 and 110 ms, or 0, 60, 120.
        {"nor by ticks of 55 ms", 0, 55, NeverStops, 3, 18, 18, 20004},
        {"nor by a thread that loses the processor for 60 ms at a time", 0, 60, NeverStops, 3, 18, 18, 20004},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Label);
        ScriptedClock clock;
        clock.Frequency = 3579545;
        clock.FirstTickCount = row.FirstTickCount;
        clock.TickStep = row.TickStep;
        clock.AddPasses(Repeat(3, {558123, 1000, 50}));
        if (row.CounterReadingsBeforeStop != NeverStops)
            clock.StopCounterAfter(row.CounterReadingsBeforeStop);
        EXPECT_EQ(clock.Measure(), row.ExpectedClock);
        EXPECT_EQ(clock.PriorityReads, row.Passes);
        EXPECT_EQ(clock.StampReads, row.PairsRead);
        EXPECT_EQ(clock.CounterReads, row.Passes + row.PairsRead);
        EXPECT_EQ(clock.TickReads, row.TickReads);
        EXPECT_EQ(clock.PrioritySets, 2 * row.Passes);
        EXPECT_EQ(clock.Priority, OwnPriority);
    }
}

// Counters that break their promises: each still ends with a defined
// result, and the thread is back at its own priority.
TEST(MeasureProcessorClock, MisbehavingCountersGiveADefinedResult) {
    using StepBackIn = ScriptedClock::StepBackIn;
    constexpr std::uint32_t None = 0;
    static const struct {
        const char* Label;
        StepBackIn FirstPassStepsBack;
        std::uint32_t StepBack;
        bool StampStopped;
        int CounterStepAfterScript;
        std::uint32_t ExpectedClock;
        unsigned ExpectedPasses;
        unsigned ExpectedStampReads;
    } cases[] = {
        // The worked example's passes (20004) with one stray reading in the
        // first: a step back is not four billion ticks gone by, so the wait
        // or window goes on to its true end.
        {"counter steps back behind the start reading", StepBackIn::Wait, 5, false, 0, 20004, 3, 19},
        {"counter steps back behind the window's start", StepBackIn::Window, 3, false, 0, 20004, 3, 19},
        {"counter steps back by half its range", StepBackIn::Window, 0x80000000, false, 0, 20004, 3, 19},
        // Pass results 0, 0, 0 agree; 0 ticks over 837 us.
        {"time stamp that does not advance", StepBackIn::None, None, true, 0, 0, 3, 18},
        // After the first reading the counter only falls: the wait never
        // ends, and the pass gives up as for a stopped counter.
        {"counter running backwards", StepBackIn::None, None, false, -1, 0, 1, ClockReadingLimit},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Label);
        ScriptedClock clock;
        clock.Frequency = 3579545;
        clock.StampStopped = row.StampStopped;
        clock.CounterStepAfterScript = row.CounterStepAfterScript;
        clock.AddPass({558123, 1000, 50}, row.FirstPassStepsBack, row.StepBack);
        clock.AddPasses(Repeat(2, {558123, 1000, 50}));
        if (row.CounterStepAfterScript != 0) clock.StopCounterAfter(1);
        EXPECT_EQ(clock.Measure(), row.ExpectedClock);
        EXPECT_EQ(clock.PriorityReads, row.ExpectedPasses);
        EXPECT_EQ(clock.PrioritySets, 2 * row.ExpectedPasses);
        EXPECT_EQ(clock.StampReads, row.ExpectedStampReads);
        EXPECT_EQ(clock.Priority, OwnPriority);
    }
}

TEST(GetProcessorClock, ExportMeasuresOverTheCurrentSources) {
    ScriptedClock clock;
    clock.Frequency = 3579545;
    clock.AddPasses(Repeat(3, {558123, 1000, 50}));
    const InstalledPlatform<ClockSources> installed(ClockSourcesSeam, clock.Sources());
    EXPECT_EQ(velk32_GetProcessorClock(), 20004u);
}

// The export on processors with and without a time-stamp counter. Where
// there is none, no counter is read at all: the RDTSC that would fault is
// never reached. A leaf 1 beyond the highest leaf answers another leaf's
// values, so its bit 4 is not taken for the counter.
TEST(GetProcessorClock, MeasuresOnlyWhereCpuidShowsTheTimeStampCounter) {
    static const struct {
        const char* Processor;
        bool HasCpuid;
        std::uint32_t HighestLeaf;
        std::uint32_t Features;  // leaf 1 EDX
        DWORD Expected;
    } Rows[] = {
        {"386 or early 486: no ID flag", false, 1, 0x00000010, 0},
        {"CPUID with leaf 0 alone", true, 0, 0x00000010, 0},
        {"486 with CPUID: FPU only", true, 1, 0x00000001, 0},
        {"every flag but bit 4", true, 1, 0xFFFFFFEF, 0},
        {"bit 4 alone", true, 1, 0x00000010, 20004},
        {"Pentium: FPU, VME, DE, PSE, TSC, MSR, MCE, CX8", true, 1, 0x000001BF, 20004},
    };
    for (const auto& row : Rows) {
        SCOPED_TRACE(row.Processor);
        test::FakeProcessor processor;
        processor.SetVendor(row.HighestLeaf, "GenuineIntel");
        processor.SetSignature(0x00000543, 0, row.Features);
        if (!row.HasCpuid) processor.RemoveCpuid();
        ScriptedClock clock;
        clock.Frequency = 3579545;
        clock.AddPasses(Repeat(3, {558123, 1000, 50}));
        const InstalledPlatform<ClockSources> installed(ClockSourcesSeam, clock.Sources());
        EXPECT_EQ(velk32_GetProcessorClock(), row.Expected);
        if (row.Expected == 0) {
            EXPECT_EQ(clock.Log, "");
            EXPECT_EQ(clock.StampReads, 0u);
        }
    }
}

// The real counters of this machine under Wine: some clock between 1 MHz and
// 10 GHz, and the thread back at its own priority.
TEST(GetProcessorClock, RealCountersGiveAPlausibleClock) {
    ASSERT_EQ(&ClockSourcesSeam.Current(), &ClockSourcesSeam.Real());
    const HANDLE thread = GetCurrentThread();
    ASSERT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_BELOW_NORMAL));
    const DWORD clockTenths = velk32_GetProcessorClock();
    EXPECT_EQ(GetThreadPriority(thread), THREAD_PRIORITY_BELOW_NORMAL);
    SetThreadPriority(thread, THREAD_PRIORITY_NORMAL);
    EXPECT_GT(clockTenths, 10u);
    EXPECT_LT(clockTenths, 100000u);
}

}  // namespace
}  // namespace velk
