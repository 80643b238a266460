// Views of the clock measurement's counter sources for the benchmark. Each
// passes every call on to the real sources and notes what the benchmark
// wants to know; the measurement itself runs unchanged.
#pragma once

#include <cstdint>
#include <vector>

namespace velk::bench {

enum class ClockView {
    // The real counters; calls, passes and the time inside the calls noted.
    Counting,
    // The frequency query fails, so every call returns 0 at once: the report
    // without the cost of its clock line.
    NoCounter,
    // The performance counter seen 100 times slower, so that every window of
    // 1000 ticks lasts 100 times longer; everything else as Counting.
    SlowedCounter,
    // Counting, and each window's counter and time-stamp ticks recorded.
    WindowRecording,
};

constexpr unsigned CounterSlowDown = 100;

// What the clock did since the last TakeClockTally.
struct ClockTally {
    unsigned Calls;
    unsigned Passes;
    double Milliseconds;  // from each call's frequency query to its last priority restore
};

struct WindowRecord {
    std::uint32_t CounterTicks;
    std::uint32_t StampTicks;
    std::uint32_t SyncReadings;  // counter readings of the synchronisation wait before the window
};

void InstallClockView(ClockView view);
void RemoveClockView();  // the real sources again
ClockTally TakeClockTally();
std::vector<WindowRecord> TakeWindowRecords();

}  // namespace velk::bench
