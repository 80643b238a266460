// The clock sources in use (the real ones) with the passes of each
// measurement counted: a pass reads the thread's priority once, just before
// its window. Installed into the clock-source seam for the life of the
// object; the measurement itself runs unchanged.
#pragma once

namespace velk::bench {

class PassCounter {
public:
    PassCounter();
    ~PassCounter();
    PassCounter(const PassCounter&) = delete;
    PassCounter& operator=(const PassCounter&) = delete;

    // The passes since the last call.
    unsigned TakePasses();

private:
    struct Installation;
    Installation* installation_;
};

}  // namespace velk::bench
