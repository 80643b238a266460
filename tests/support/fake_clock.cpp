#include "support/fake_clock.h"

#include <windows.h>

#include "cpu/clock_sources.h"

namespace velk::test {

namespace {

constexpr LONGLONG CounterFrequency = 10000000;
constexpr std::uint32_t TicksPerReading = 1000;

struct FakeClockState {
    std::vector<std::uint32_t> Results;
    unsigned Measurements = 0;
    std::uint32_t StampStep = 0;
    std::uint64_t Counter = 0;
    std::uint32_t Stamp = 0;
};

FakeClockState* State = nullptr;

BOOL FakeQueryFrequency(LARGE_INTEGER* frequency) {
    const std::vector<std::uint32_t>& results = State->Results;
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
    State->Stamp += State->StampStep;
    return State->Stamp;
}

HANDLE FakeCurrentThread() { return reinterpret_cast<HANDLE>(0x5A5A); }
int FakeGetPriority(HANDLE) { return THREAD_PRIORITY_NORMAL; }
BOOL FakeSetPriority(HANDLE, int) { return TRUE; }

}  // namespace

FakeClock::FakeClock(std::vector<std::uint32_t> results) {
    State = new FakeClockState;
    State->Results = std::move(results);
    InstallClockSources({FakeQueryFrequency, FakeQueryCounter, FakeReadTimeStamp, FakeCurrentThread,
                         FakeGetPriority, FakeSetPriority});
}

FakeClock::~FakeClock() {
    ResetClockSources();
    delete State;
    State = nullptr;
}

unsigned FakeClock::Measurements() const { return State->Measurements; }

}  // namespace velk::test
