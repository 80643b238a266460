/*
 * Counts clock passes by hooking the priority read and forwarding it to the sources in use before.
 * Count and forwarding pointer are file-wide, so use one counter at a time.
 */
#include "pass_counter.h"

#include "cpu/clock_sources.h"
#include "text/platform_seam.h"

namespace velk::bench {

namespace {

const ClockSources* Counted = nullptr;  // the sources the counter passes its calls on to
unsigned Passes = 0;

int CountingGetPriority(HANDLE thread) {
    ++Passes;
    return Counted->GetPriority(thread);
}

}  // namespace

struct PassCounter::Installation {
    InstalledPlatform<ClockSources> Seam;
};

PassCounter::PassCounter()
    : installation_(new Installation{InstalledPlatform<ClockSources>(ClockSourcesSeam)}) {
    // The hook reads this pointer, so it is set first.
    Counted = &installation_->Seam.Outer();
    installation_->Seam->GetPriority = CountingGetPriority;
    Passes = 0;
}

PassCounter::~PassCounter() { delete installation_; }

unsigned PassCounter::TakePasses() {
    const unsigned passes = Passes;
    Passes = 0;
    return passes;
}

}  // namespace velk::bench
