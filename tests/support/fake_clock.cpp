/*
 * Replaces the clock functions with two scripted sets, so that speed measurements give the same
 * result on any machine. FakeClock moves its counter and time stamp by fixed steps on each
 * reading; FrozenCounterClock has a counter that never moves, so only its tick count can end a
 * wait. The fakes are plain functions without a context argument and find their data through a
 * file-wide pointer, which each object sets when created and puts back when destroyed. Nested
 * objects must therefore end in reverse order.
 */
#include "support/fake_clock.h"

#include <windows.h>

#include "cpu/clock_sources.h"
#include "text/platform_seam.h"

namespace velk::test {

namespace {

// 1000 ticks at 10,000,000 a second are 100 microseconds, the time that passes between two counter
// readings.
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

// Null while no FakeClock exists; the fake counter and time stamp functions need one.
FakeClockState* State = nullptr;

// Each call counts as the start of a measurement and selects its result. With results {1000,
// 2000}, the third and later calls repeat 2000.
BOOL FakeQueryFrequency(LARGE_INTEGER* frequency) {
    if (!State->HasCounter) {
        ++State->Measurements;
        return FALSE;
    }
    const std::vector<std::uint32_t>& results = State->Results;
    // With no results the subtraction wraps round, but the index is then not used: the step below
    // becomes 0 and the time stamp stands still.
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

// A result of 1333 makes the step 13330; over 100 microseconds that is 133.3 MHz. The 32-bit sum
// may wrap, which leaves unsigned differences correct.
std::uint32_t FakeReadTimeStamp() {
    State->Stamp += State->StampStep;
    return State->Stamp;
}

// An arbitrary value: the two priority fakes ignore the handle they are given.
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
    // Wider than 32 bits, so both halves of the result are non-zero.
    count->QuadPart = 0x123456789LL;
    return TRUE;
}
std::uint32_t FrozenReadTimeStamp() { return Frozen->Stamp += 1000; }
// The first call returns 0xFFFFFFF0 and the seventeenth 0, so a wait has to measure elapsed time
// by unsigned subtraction.
DWORD FrozenTickCount() { return FirstTickCount + Frozen->TickReads++; }

constexpr ClockSources FakeSources = {FakeQueryFrequency, FakeQueryCounter, FakeReadTimeStamp,
                                      FakeCurrentThread,  FakeGetPriority,  FakeSetPriority,
                                      StillTickCount};
constexpr ClockSources FrozenSources = {FrozenQueryFrequency, FrozenQueryCounter, FrozenReadTimeStamp,
                                        FakeCurrentThread,    FakeGetPriority,    FakeSetPriority,
                                        FrozenTickCount};

}  // namespace

struct FakeClock::Installation {
    FakeClockState* Outer;
    FakeClockState State;
    InstalledPlatform<ClockSources> Seam;
};

FakeClock::FakeClock(std::vector<std::uint32_t> results)
    : installation_(new Installation{State, {}, {ClockSourcesSeam, FakeSources}}) {
    State = &installation_->State;
    State->Results = std::move(results);
}

// The missing counter is reported before the empty results are looked at.
FakeClock::FakeClock(NoCounterTag) : FakeClock(std::vector<std::uint32_t>{}) { State->HasCounter = false; }

FakeClock::~FakeClock() {
    // Restored before the delete, because Outer lies in the block being freed.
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

}  // namespace velk::test
