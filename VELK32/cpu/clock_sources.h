// The counters and thread calls behind the clock measurement. The library
// always reads the real performance counter, time-stamp counter and tick
// count; tests replace them with scripted readings to drive the pass loop
// exactly.
#pragma once

#include <windows.h>

#include <cstdint>

#include "text/platform_seam.h"

namespace velk {

struct ClockSources {
    BOOL (*QueryFrequency)(LARGE_INTEGER* frequency);
    BOOL (*QueryCounter)(LARGE_INTEGER* count);
    std::uint32_t (*ReadTimeStamp)();  // low half of the time-stamp counter
    HANDLE (*CurrentThread)();
    int (*GetPriority)(HANDLE thread);
    BOOL (*SetPriority)(HANDLE thread, int priority);
    DWORD (*TickCount)();  // milliseconds of wall time, as GetTickCount counts them
};

extern PlatformSeam<ClockSources> ClockSourcesSeam;

}  // namespace velk
