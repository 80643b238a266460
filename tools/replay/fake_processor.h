// A processor for tests and velk-replay: answers CPUID from a recorded dump
// or from leaves set by hand, and counts what the library asks. Installed
// into the processor-instruction seam for the life of the object; whatever
// was installed before it comes back when it ends, so one fake processor
// can stand inside another. Several threads may run its instructions at
// once.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "replay/cpuid_dump.h"

namespace velk::test {

class FakeProcessor {
public:
    // A processor with CPUID whose every leaf answers zeros, and whose
    // division changes the flags (no Cyrix).
    FakeProcessor();
    // A processor that answers as the dump says: a leaf the dump lists with
    // sub-leaves answers its first line, an absent leaf answers zeros, and
    // successive runs of leaf 2 walk through its result sets, starting over
    // after the last and whenever another leaf runs in between. A run with
    // a subleaf answers as SubleafAnswer reads the dump.
    explicit FakeProcessor(const CpuidDump& dump);
    ~FakeProcessor();
    FakeProcessor(const FakeProcessor&) = delete;
    FakeProcessor& operator=(const FakeProcessor&) = delete;

    void SetLeaf(std::uint32_t leaf, const CpuidRegisters& answer);
    // Leaf 0: the highest standard leaf and the 12 characters of the vendor
    // identification (EBX, EDX, ECX, each lowest byte first).
    void SetVendor(std::uint32_t highestLeaf, const char* vendor);
    // Leaf 1: signature, EBX and the standard feature flags.
    void SetSignature(std::uint32_t signature, std::uint32_t ebx, std::uint32_t features);
    // Leaves 0x80000002 to 0x80000004: up to 48 characters, NUL-padded.
    void SetBrandString(const char* brand);
    // A leaf's subleaves 0, 1, 2, ... in order; any later one answers zeros.
    void SetSubleaves(std::uint32_t leaf, const std::vector<CpuidRegisters>& subleaves);
    // Leaf 2's result sets, in the order successive runs answer them.
    void SetResultSets(const std::vector<CpuidRegisters>& sets);
    // The ID flag no longer sticks: the processor has no CPUID.
    void RemoveCpuid();
    // What LAHF reads after the division; 0x02 is a Cyrix's answer.
    void SetDivisionFlags(std::uint8_t flags);

    // Every leaf that CPUID ran, in order, with or without a subleaf.
    const std::vector<std::uint32_t>& LeavesRun() const;
    // Every run with a subleaf, in order.
    struct SubleafRun {
        std::uint32_t Leaf;
        std::uint32_t Subleaf;
    };
    const std::vector<SubleafRun>& SubleavesRun() const;
    unsigned IdFlagTests() const;
    void ClearCounts();

private:
    struct Installation;
    void Install();

    CpuidDump dump_;
    Installation* installation_ = nullptr;
};

// A processor of each thread's own, for calls made side by side: every
// thread answers from the dump that it chose with Use (zeros for every leaf
// until it does), and always has CPUID. Installed into the
// processor-instruction seam for the life of the object, like
// FakeProcessor. The first instruction of each thread after Use waits
// inside the processor until meetingThreads threads have come in, or up to
// waitMilliseconds: calls that shared a lock around the processor would
// come in one at a time, and MostInsideAtOnce would say 1.
class ProcessorPerThread {
public:
    ProcessorPerThread(unsigned meetingThreads, DWORD waitMilliseconds);
    ~ProcessorPerThread();
    ProcessorPerThread(const ProcessorPerThread&) = delete;
    ProcessorPerThread& operator=(const ProcessorPerThread&) = delete;

    // The calling thread's processor from now on; it meets the others again.
    static void Use(const CpuidDump& dump);
    // The most threads that were inside the processor at once.
    unsigned MostInsideAtOnce() const;

private:
    struct Installation;
    Installation* installation_;
};

}  // namespace velk::test
