// The processor clock, measured by counting time-stamp ticks against the
// performance counter over short windows, pass after pass, until three
// passes in a row agree.
#pragma once

#include <cstdint>

#include "cpu/clock_sources.h"

namespace velk {

// Counter and time-stamp pairs that one wait (the synchronisation before a
// window, or the window itself) may read before the measurement gives up on
// the counter. The slowest counters in use tick at about 1.19 MHz, so even a
// processor that read a pair every 10 ns would need under 100,000 pairs for a
// 1000-tick window; a counter that has stopped never gets there.
constexpr std::uint32_t ClockReadingLimit = 1u << 24;

// Wall time after which one wait gives up on the counter as well, by the
// tick count: the reading limit alone would let a stopped counter hold the
// thread, time-critical, for seconds. A working counter ends a wait within
// about a millisecond, but the tick count is coarse: Windows 95, 98 and Me
// step it about every 55 ms, and a thread may lose the processor for longer
// than that between two readings. So a wait gives up only once the tick
// count has moved at least ClockWaitTickSteps times and by more than
// ClockWaitTimeLimit milliseconds: a single step, however large, is never
// enough.
constexpr DWORD ClockWaitTimeLimit = 200;
constexpr unsigned ClockWaitTickSteps = 2;

// The clock in tenths of a MHz over the given sources. 0 when there is no
// performance counter, when it ticks fewer than 10 times a second, when it
// is too fast for a window to last a whole microsecond, or when it stops
// advancing or runs backwards (after ClockReadingLimit pairs or the wall
// time bound above of one wait, whichever comes first). A single step back
// is waited out.
std::uint32_t MeasureProcessorClock(const ClockSources& sources);

// Bit 4 of the standard feature flags (CPUID leaf 1, EDX): the processor
// has a time-stamp counter.
constexpr std::uint32_t TimeStampCounterFlag = 1u << 4;

// True when the installed processor has CPUID, a leaf 1 and the
// time-stamp counter bit: velk32_GetProcessorClock measures only then.
bool HasTimeStampCounter();

}  // namespace velk
