#include "cpu/clock_sources.h"

#include <intrin.h>

namespace velk {

namespace {

// Wrappers, so the table is constant-initialised rather than filled from the
// import table by a global constructor.
BOOL RealQueryFrequency(LARGE_INTEGER* frequency) { return ::QueryPerformanceFrequency(frequency); }
BOOL RealQueryCounter(LARGE_INTEGER* count) { return ::QueryPerformanceCounter(count); }
std::uint32_t RealReadTimeStamp() { return static_cast<std::uint32_t>(__rdtsc()); }
HANDLE RealCurrentThread() { return ::GetCurrentThread(); }
int RealGetPriority(HANDLE thread) { return ::GetThreadPriority(thread); }
BOOL RealSetPriority(HANDLE thread, int priority) { return ::SetThreadPriority(thread, priority); }
DWORD RealTickCount() { return ::GetTickCount(); }

constexpr ClockSources RealSources = {RealQueryFrequency, RealQueryCounter, RealReadTimeStamp,
                                      RealCurrentThread,  RealGetPriority,  RealSetPriority,
                                      RealTickCount};

}  // namespace

PlatformSeam<ClockSources> ClockSourcesSeam(RealSources);

}  // namespace velk
