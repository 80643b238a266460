#include "pass_counter.h"

#include "cpu/clock_sources.h"

namespace velk::bench {

namespace {

ClockSources Real;
unsigned Passes = 0;

int CountingGetPriority(HANDLE thread) {
    ++Passes;
    return Real.GetPriority(thread);
}

}  // namespace

PassCounter::PassCounter() {
    ResetClockSources();
    Real = CurrentClockSources();
    CurrentClockSources().GetPriority = CountingGetPriority;
    Passes = 0;
}

PassCounter::~PassCounter() { ResetClockSources(); }

unsigned PassCounter::TakePasses() {
    const unsigned passes = Passes;
    Passes = 0;
    return passes;
}

}  // namespace velk::bench
