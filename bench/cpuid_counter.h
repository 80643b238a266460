// The processor instructions in use (the real ones, or a fake processor's)
// with every CPUID counted. Installed into the processor-instruction seam
// for the life of the object; the instructions themselves run unchanged.
#pragma once

namespace velk::bench {

struct CpuidRuns {
    unsigned All;
    unsigned Leaf2;      // of them, runs of the descriptor leaf
    unsigned Subleaves;  // and runs with a subleaf: the caches of leaves 4 and 0x8000001D
};

class CpuidCounter {
public:
    CpuidCounter();
    ~CpuidCounter();
    CpuidCounter(const CpuidCounter&) = delete;
    CpuidCounter& operator=(const CpuidCounter&) = delete;

    // The runs since the last call.
    CpuidRuns TakeRuns();

private:
    struct Installation;
    Installation* installation_;
};

}  // namespace velk::bench
