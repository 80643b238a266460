/*
 * Stands in for the machine's clock sources with three scripted sets of functions: one yields
 * chosen measurement results, one has a stopped performance counter, and one simulates a machine
 * with a coarse tick count. The source functions take no context, so each set finds its state
 * through a file-level pointer. A clock's constructor saves that pointer and aims it at its own
 * state, and the destructor puts the saved one back. Clocks of one kind must therefore end in
 * reverse order of creation, and their methods act on the innermost one.
 */
#include "replay/fake_clock.h"

#include <windows.h>

#include <utility>

#include "cpu/clock_sources.h"
#include "text/platform_seam.h"

namespace velk::test {

namespace {

constexpr LONGLONG CounterFrequency = 10000000;
constexpr std::uint32_t TicksPerReading = 1000;

struct FakeClockState {
    bool HasCounter = true;
    std::vector<std::uint32_t> Results;
    unsigned Measurements = 0;
    std::uint32_t StampStep = 0;
    std::uint64_t Counter = 0;
    std::uint32_t Stamp = 0;
};

FakeClockState* State = nullptr;

BOOL FakeQueryFrequency(LARGE_INTEGER* frequency) {
    // The failed query is counted as well, so a test can still see that a measurement was begun.
    if (!State->HasCounter) {
        ++State->Measurements;
        return FALSE;
    }
    const std::vector<std::uint32_t>& results = State->Results;
    // With an empty list size() - 1 wraps to a huge index, which the empty() test below keeps from
    // being used. With {5000, 6000}, the third measurement takes 6000 again and steps the stamp by
    // 60000 per reading: 600 MHz over 100 microseconds.
    const std::size_t index = State->Measurements < results.size() ? State->Measurements : results.size() - 1;
    ++State->Measurements;
    // A window of 100 microseconds: result x 10 ticks make result tenths.
    State->StampStep = results.empty() ? 0 : results[index] * 10;
    frequency->QuadPart = CounterFrequency;
    return TRUE;
}

BOOL FakeQueryCounter(LARGE_INTEGER* count) {
    State->Counter += TicksPerReading;
    count->QuadPart = static_cast<LONGLONG>(State->Counter);
    return TRUE;
}

std::uint32_t FakeReadTimeStamp() {
    // The stamp may wrap at 32 bits; an unsigned difference of two successive readings is still
    // StampStep.
    State->Stamp += State->StampStep;
    return State->Stamp;
}

// An arbitrary value that is never dereferenced: the two priority functions below ignore their
// handle.
HANDLE FakeCurrentThread() { return reinterpret_cast<HANDLE>(0x5A5A); }
int FakeGetPriority(HANDLE) { return THREAD_PRIORITY_NORMAL; }
BOOL FakeSetPriority(HANDLE, int) { return TRUE; }
// Wall time stands still: the counter alone ends every wait.
DWORD StillTickCount() { return 0; }

struct FrozenCounterState {
    unsigned Measurements = 0;
    unsigned CounterReads = 0;
    unsigned TickReads = 0;
    std::uint32_t Stamp = 0;
};

FrozenCounterState* Frozen = nullptr;

// Tick counts just below the wrap of their 32 bits.
constexpr DWORD FirstTickCount = 0xFFFFFFF0;

BOOL FrozenQueryFrequency(LARGE_INTEGER* frequency) {
    ++Frozen->Measurements;
    frequency->QuadPart = CounterFrequency;
    return TRUE;
}
BOOL FrozenQueryCounter(LARGE_INTEGER* count) {
    ++Frozen->CounterReads;
    // The value itself is arbitrary; what matters is that two readings differ by 0, so a wait on
    // the counter alone would never end.
    count->QuadPart = 0x123456789LL;
    return TRUE;
}
std::uint32_t FrozenReadTimeStamp() { return Frozen->Stamp += 1000; }
// The first 16 readings run from 0xFFFFFFF0 to 0xFFFFFFFF and the 17th returns 0, so a caller must
// take unsigned differences instead of comparing counts.
DWORD FrozenTickCount() { return FirstTickCount + Frozen->TickReads++; }

// The entries are matched by position, so their order must follow the fields of ClockSources.
constexpr ClockSources FakeSources = {FakeQueryFrequency, FakeQueryCounter, FakeReadTimeStamp,
                                      FakeCurrentThread,  FakeGetPriority,  FakeSetPriority,
                                      StillTickCount};
constexpr ClockSources FrozenSources = {FrozenQueryFrequency, FrozenQueryCounter, FrozenReadTimeStamp,
                                        FakeCurrentThread,    FakeGetPriority,    FakeSetPriority,
                                        FrozenTickCount};

}  // namespace

// Seam comes last so that it is destroyed first, while the state its functions use still exists.
struct FakeClock::Installation {
    FakeClockState* Outer;
    FakeClockState State;
    InstalledPlatform<ClockSources> Seam;
};

FakeClock::FakeClock(std::vector<std::uint32_t> results)
    : installation_(new Installation{State, {}, {ClockSourcesSeam, FakeSources}}) {
    // Must follow the allocation above, which saves the previous pointer in Outer.
    State = &installation_->State;
    State->Results = std::move(results);
}

// The delegated constructor has already aimed State at this object, so the flag lands in its own
// state.
FakeClock::FakeClock(NoCounterTag) : FakeClock(std::vector<std::uint32_t>{}) { State->HasCounter = false; }

FakeClock::~FakeClock() {
    // Outer has to be read before the delete that frees it.
    State = installation_->Outer;
    delete installation_;
}

unsigned FakeClock::Measurements() const { return State->Measurements; }

struct FrozenCounterClock::Installation {
    FrozenCounterState* Outer;
    FrozenCounterState State;
    InstalledPlatform<ClockSources> Seam;
};

FrozenCounterClock::FrozenCounterClock()
    : installation_(new Installation{Frozen, {}, {ClockSourcesSeam, FrozenSources}}) {
    Frozen = &installation_->State;
}

FrozenCounterClock::~FrozenCounterClock() {
    Frozen = installation_->Outer;
    delete installation_;
}

unsigned FrozenCounterClock::Measurements() const { return Frozen->Measurements; }
unsigned FrozenCounterClock::CounterReads() const { return Frozen->CounterReads; }
unsigned FrozenCounterClock::TickReads() const { return Frozen->TickReads; }

namespace {

// Now is the single time line: the counter, the time stamp and the tick count are all derived from
// it, so they stay consistent with each other.
struct CoarseTimerState {
    std::uint32_t TrueMhz = 0;
    std::uint64_t TickStep = 0;  // in the machine's units of 100 ns
    std::uint64_t Phase = 0;     // added to the time for the tick count
    std::uint64_t Now = 0;       // the machine's time, in units of 100 ns
    std::uint64_t Began = 0;
    bool CounterStopped = false;
    std::uint64_t StoppedAt = 0;
    unsigned Measurements = 0;
    unsigned TickReads = 0;
    std::vector<std::pair<unsigned, DWORD>> Losses;  // tick reading, milliseconds
};

constexpr std::uint64_t UnitsPerMillisecond = 10000;
CoarseTimerState* Coarse = nullptr;

BOOL CoarseQueryFrequency(LARGE_INTEGER* frequency) {
    ++Coarse->Measurements;
    frequency->QuadPart = CounterFrequency;
    return TRUE;
}
BOOL CoarseQueryCounter(LARGE_INTEGER* count) {
    // One unit of 100 ns is exactly one tick at 10 MHz, so Now serves as the counter value without
    // conversion. Time moves on even when the counter has stopped.
    ++Coarse->Now;
    count->QuadPart = static_cast<LONGLONG>(Coarse->CounterStopped ? Coarse->StoppedAt : Coarse->Now);
    return TRUE;
}
// The true clock's ticks over the machine's time: MHz x 100 ns / 1000 ns.
std::uint32_t CoarseReadTimeStamp() { return static_cast<std::uint32_t>(Coarse->Now * Coarse->TrueMhz / 10); }
DWORD CoarseTickCount() {
    ++Coarse->TickReads;
    // Losses are added before the count is worked out, so the reading they are keyed to already
    // shows the jump.
    for (const auto& loss : Coarse->Losses) {
        if (loss.first == Coarse->TickReads) Coarse->Now += loss.second * UnitsPerMillisecond;
    }
    ++Coarse->Now;
    // The whole-number division makes the count coarse: with a step of 55 ms, or 550000 units, a
    // sum of 1200000 gives 2 steps and a count of 110.
    const std::uint64_t steps = (Coarse->Now + Coarse->Phase) / Coarse->TickStep;
    return static_cast<DWORD>(steps * (Coarse->TickStep / UnitsPerMillisecond));
}

constexpr ClockSources CoarseSources = {CoarseQueryFrequency, CoarseQueryCounter, CoarseReadTimeStamp,
                                        FakeCurrentThread,    FakeGetPriority,    FakeSetPriority,
                                        CoarseTickCount};

}  // namespace

struct CoarseTimerClock::Installation {
    CoarseTimerState* Outer;
    CoarseTimerState State;
    InstalledPlatform<ClockSources> Seam;
};

CoarseTimerClock::CoarseTimerClock(std::uint32_t trueMhz, DWORD tickStep, std::uint64_t start)
    : installation_(new Installation{Coarse, {}, {ClockSourcesSeam, CoarseSources}}) {
    Coarse = &installation_->State;
    Coarse->TrueMhz = trueMhz;
    // tickStep must not be 0, since the phase below and each tick reading divide by this value.
    Coarse->TickStep = tickStep * UnitsPerMillisecond;
    // The time begins `start` before a step of the tick count, somewhere in
    // the counter's range rather than at zero.
    Coarse->Now = Coarse->Began = 0x0000001234567890ull;
    const std::uint64_t startUnits = (start / 100) % Coarse->TickStep;
    // Places Now + Phase startUnits short of a multiple of TickStep. For 55 ms and a start of
    // 1000000 ns, startUnits is 10000, Now leaves 43520 over a step, and Phase becomes 550000 -
    // 53520 = 496480; the sum then leaves 540000, which is 10000 short.
    Coarse->Phase = Coarse->TickStep - (Coarse->Now + startUnits) % Coarse->TickStep;
}

CoarseTimerClock::~CoarseTimerClock() {
    Coarse = installation_->Outer;
    delete installation_;
}

// Readings are counted from the clock's creation, so a number already passed has no effect;
// several losses for the same reading add up.
void CoarseTimerClock::LoseProcessorBefore(unsigned reading, DWORD milliseconds) {
    Coarse->Losses.emplace_back(reading, milliseconds);
}

void CoarseTimerClock::StopCounter() {
    Coarse->CounterStopped = true;
    Coarse->StoppedAt = Coarse->Now;
}

unsigned CoarseTimerClock::Measurements() const { return Coarse->Measurements; }

// Ten units make a microsecond and the remainder is dropped; time lost through LoseProcessorBefore
// is included once its reading has happened.
std::uint64_t CoarseTimerClock::ElapsedMicroseconds() const { return (Coarse->Now - Coarse->Began) / 10; }

}  // namespace velk::test
