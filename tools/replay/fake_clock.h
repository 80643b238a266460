// Counter sources under which each measurement of the processor clock comes
// out as a chosen result, so that report tests control the clock line. The
// performance counter runs at 10 MHz and every reading is 1000 ticks past the
// one before, so a window lasts 100 microseconds; the time-stamp counter
// moves ten times the result between two of its readings. The priority calls
// change nothing. Or a machine without a performance counter, whose
// measurements all return 0 at once. Installed into the clock-source seam
// for the life of the object; whatever was installed before it comes back
// when it ends.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace velk::test {

class FakeClock {
public:
    // Results of successive measurements, in tenths of a MHz (each below
    // 429,496,730); the last one repeats.
    explicit FakeClock(std::vector<std::uint32_t> results);
    // No performance counter: the frequency query fails, so no time-stamp
    // counter is read and the report leaves its clock line out.
    struct NoCounterTag {};
    static constexpr NoCounterTag NoCounter{};
    explicit FakeClock(NoCounterTag);
    ~FakeClock();
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;

    // Measurements begun so far: each asks the counter's frequency once.
    unsigned Measurements() const;

private:
    struct Installation;
    Installation* installation_;
};

// Counter sources whose performance counter has stopped, while the tick
// count moves on by one millisecond at each reading and wraps around during
// the first measurement. Installed like FakeClock.
class FrozenCounterClock {
public:
    FrozenCounterClock();
    ~FrozenCounterClock();
    FrozenCounterClock(const FrozenCounterClock&) = delete;
    FrozenCounterClock& operator=(const FrozenCounterClock&) = delete;

    unsigned Measurements() const;
    unsigned CounterReads() const;
    unsigned TickReads() const;

private:
    struct Installation;
    Installation* installation_;
};

// Counter sources of a machine whose processor runs at a true clock, timed
// by a 10 MHz performance counter, whose tick count steps only every
// TickStep milliseconds: about 55 on Windows 95, 98 and Me. Each counter
// reading and each tick reading takes 100 ns of the machine's time, and the
// time-stamp counter counts the true clock over it. The machine's time
// starts `start` nanoseconds before a step of the tick count, which puts the
// steps where a test wants them; the thread may lose the processor for a
// while at chosen tick readings, and the counter may stop. Installed like
// FakeClock.
class CoarseTimerClock {
public:
    CoarseTimerClock(std::uint32_t trueMhz, DWORD tickStep, std::uint64_t start);
    ~CoarseTimerClock();
    CoarseTimerClock(const CoarseTimerClock&) = delete;
    CoarseTimerClock& operator=(const CoarseTimerClock&) = delete;

    // Before the tick reading numbered `reading` (from 1), the machine's
    // time moves on by `milliseconds`.
    void LoseProcessorBefore(unsigned reading, DWORD milliseconds);
    // The counter keeps its value from now on; time goes on.
    void StopCounter();

    unsigned Measurements() const;
    // The machine's time gone by since the clock was made.
    std::uint64_t ElapsedMicroseconds() const;

private:
    struct Installation;
    Installation* installation_;
};

}  // namespace velk::test
