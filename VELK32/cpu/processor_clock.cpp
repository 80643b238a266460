#include "cpu/processor_clock.h"

#include "cpu/processor_instructions.h"
#include "velk32.h"

namespace velk {

namespace {

constexpr std::uint32_t SyncTicks = 50;
constexpr std::uint32_t WindowTicks = 1000;
constexpr int MinimumPasses = 3;
constexpr int MaximumPasses = 20;

// Only the low half of the counter takes part; its return value tells
// nothing a stopped counter would not show anyway.
std::uint32_t ReadCounter(const ClockSources& sources) {
    LARGE_INTEGER count = {};
    sources.QueryCounter(&count);
    return count.LowPart;
}

// A difference of the low halves in the upper half of their range is a
// reading behind the one it is compared with, not one two billion ticks
// ahead: a counter that steps back (as one taken from unsynchronised
// processors may, when the thread moves) must not end a window at once as
// if four billion ticks had passed.
constexpr std::uint32_t LargestAdvance = 0x7FFFFFFF;

// Reads the counter and then the time-stamp counter until the counter is
// `ticks` or more past `from`, and leaves the last pair read in `counter` and
// `stamp`. Both ends of a window are thus taken the same way, and the
// unsigned difference carries the count across a wrap of the low half.
// False when ClockReadingLimit pairs pass without getting there, or when the
// tick count has moved ClockWaitTickSteps times and more than
// ClockWaitTimeLimit milliseconds. The tick count is read after each pair,
// never between its two readings, and its unsigned difference too survives
// a wrap.
bool WaitForCounter(const ClockSources& sources, std::uint32_t from, std::uint32_t ticks,
                    std::uint32_t& counter, std::uint32_t& stamp) {
    const DWORD began = sources.TickCount();
    DWORD last = began;
    unsigned steps = 0;
    for (std::uint32_t readings = 0; readings < ClockReadingLimit; ++readings) {
        counter = ReadCounter(sources);
        stamp = sources.ReadTimeStamp();
        const std::uint32_t advanced = counter - from;
        if (advanced >= ticks && advanced <= LargestAdvance) return true;
        const DWORD now = sources.TickCount();
        if (now != last) {
            ++steps;
            last = now;
        }
        if (steps >= ClockWaitTickSteps && now - began > ClockWaitTimeLimit) return false;
    }
    return false;
}

struct WindowReading {
    std::uint32_t CounterTicks;
    std::uint32_t StampTicks;
};

// One window, time-critical from just after the start reading until just
// after the window, so that only the reading loops run at that priority.
// The 50-tick wait lets the raised priority take hold and starts the window
// right on a counter tick. False when the counter stopped; the priority is
// restored then too.
bool MeasureWindow(const ClockSources& sources, HANDLE thread, WindowReading& window) {
    const std::uint32_t start = ReadCounter(sources);
    const int saved = sources.GetPriority(thread);
    const bool raised = saved != THREAD_PRIORITY_ERROR_RETURN;
    if (raised) sources.SetPriority(thread, THREAD_PRIORITY_TIME_CRITICAL);

    std::uint32_t first = 0, firstStamp = 0, last = 0, lastStamp = 0;
    const bool measured = WaitForCounter(sources, start, SyncTicks, first, firstStamp) &&
                          WaitForCounter(sources, first, WindowTicks, last, lastStamp);

    if (raised) sources.SetPriority(thread, saved);
    window.CounterTicks = last - first;
    window.StampTicks = lastStamp - firstStamp;
    return measured;
}

// Counter ticks x 100000 over a tenth of the frequency. The product is
// taken in 64 bits, so a window stretched past 42,949 ticks still measures
// true.
std::uint32_t WindowMicroseconds(std::uint32_t counterTicks, std::uint32_t tenthFrequency) {
    return static_cast<std::uint32_t>(std::uint64_t{counterTicks} * 100000 / tenthFrequency);
}

// Whole MHz of one window, rounded up only when the remainder is more than
// half the microseconds.
std::uint32_t PassResult(std::uint32_t stampTicks, std::uint32_t microseconds) {
    const std::uint32_t mhz = stampTicks / microseconds;
    return stampTicks % microseconds > microseconds / 2 ? mhz + 1 : mhz;
}

// The last three results have settled when each lies within 1 MHz of their
// mean: |3 x result - sum| <= 3. Taken in 64 bits so that no result, however
// wild, can overflow the test.
bool ResultsSettled(const std::uint32_t (&results)[3]) {
    const std::int64_t sum = std::int64_t{results[0]} + results[1] + results[2];
    for (const std::uint32_t result : results) {
        const std::int64_t offset = 3 * std::int64_t{result} - sum;
        if (offset < -3 || offset > 3) return false;
    }
    return true;
}

// Tenths of a MHz from the totals of every pass, rounded up when the
// hundredths digit is 6 or more. The products are taken in 64 bits: a fast
// processor against a slow counter can total more than 2^32 / 100 ticks.
std::uint32_t ClockFromTotals(std::uint64_t stampTotal, std::uint64_t microsecondTotal) {
    const std::uint64_t tenths = stampTotal * 10 / microsecondTotal;
    const std::uint64_t hundredths = stampTotal * 100 / microsecondTotal - tenths * 10;
    return static_cast<std::uint32_t>(hundredths >= 6 ? tenths + 1 : tenths);
}

}  // namespace

std::uint32_t MeasureProcessorClock(const ClockSources& sources) {
    LARGE_INTEGER frequency = {};
    if (!sources.QueryFrequency(&frequency)) return 0;
    // A counter of fewer than 10 ticks a second cannot time a window.
    const std::uint32_t tenthFrequency = frequency.LowPart / 10;
    if (tenthFrequency == 0) return 0;

    const HANDLE thread = sources.CurrentThread();
    std::uint64_t stampTotal = 0;
    std::uint64_t microsecondTotal = 0;
    std::uint32_t results[3] = {0, 0, 0};  // this pass, the one before, the one before that
    for (int pass = 1;; ++pass) {
        WindowReading window;
        if (!MeasureWindow(sources, thread, window)) return 0;
        const std::uint32_t microseconds = WindowMicroseconds(window.CounterTicks, tenthFrequency);
        // A counter above about 10^9 ticks a second: the window is shorter
        // than the unit it is measured in, and no result would be true.
        if (microseconds == 0) return 0;

        stampTotal += window.StampTicks;
        microsecondTotal += microseconds;
        results[2] = results[1];
        results[1] = results[0];
        results[0] = PassResult(window.StampTicks, microseconds);

        if (pass >= MaximumPasses) break;
        if (pass >= MinimumPasses && ResultsSettled(results)) break;
    }
    return ClockFromTotals(stampTotal, microsecondTotal);
}

bool HasTimeStampCounter() {
    const ProcessorInstructions& processor = ProcessorInstructionsSeam.Current();
    if (!processor.IdFlagSticks()) return false;
    // A leaf beyond the highest answers with another leaf's values.
    if (processor.Cpuid(0).Eax < 1) return false;
    return (processor.Cpuid(1).Edx & TimeStampCounterFlag) != 0;
}

}  // namespace velk

// The export is called by programs that know nothing of the processor:
// RDTSC would end one on a 386, a 486 or a Pentium without the counter.
extern "C" DWORD __cdecl velk32_GetProcessorClock(void) {
    if (!velk::HasTimeStampCounter()) return 0;
    return velk::MeasureProcessorClock(velk::ClockSourcesSeam.Current());
}
