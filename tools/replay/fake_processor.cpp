#include "replay/fake_processor.h"

#include <windows.h>

#include <atomic>
#include <mutex>

#include "cpu/processor_instructions.h"

namespace velk::test {

namespace {

constexpr std::uint32_t DescriptorLeaf = 2;
// A division that changes the flags: zero and parity set beside bit 1.
constexpr std::uint8_t ChangedFlags = 0x46;

struct FakeState {
    const CpuidDump* Dump = nullptr;
    bool HasCpuid = true;
    std::uint8_t DivisionFlags = ChangedFlags;
    std::size_t ResultSetRuns = 0;
    unsigned IdFlagTests = 0;
    std::vector<std::uint32_t> LeavesRun;

    // The fake's own bookkeeping above, apart from what it watches below.
    std::mutex Mutex;
    std::atomic<int> Inside{0};
    std::atomic<unsigned> TwoInside{0};
    bool Watching = false;
    std::atomic<bool> Lingered{false};
    std::function<bool()> Arrived;
    DWORD LingerMilliseconds = 0;
};

FakeState* State = nullptr;

// A thread comes into the processor for one instruction and leaves it.
// While two threads are inside at once, the second is counted; the first
// instruction run after WatchForTwoThreads stays inside until the test's
// other thread is about to call in, and then a while longer.
class Inside {
public:
    Inside() {
        if (++State->Inside > 1) ++State->TwoInside;
    }
    ~Inside() {
        Linger();
        --State->Inside;
    }

private:
    static void Linger() {
        if (!State->Watching || State->Lingered.exchange(true)) return;
        for (int waited = 0; waited < 10000 && !State->Arrived(); ++waited) Sleep(1);
        for (DWORD waited = 0; waited < State->LingerMilliseconds && State->Inside < 2; ++waited) Sleep(1);
    }
};

bool FakeIdFlagSticks() {
    const Inside inside;
    const std::lock_guard<std::mutex> lock(State->Mutex);
    ++State->IdFlagTests;
    return State->HasCpuid;
}

CpuidRegisters AnswerCpuid(std::uint32_t leaf) {
    State->LeavesRun.push_back(leaf);
    // A search of the sets begins with leaf 0, so any other leaf starts the
    // walk over: a search that stopped in the first set must not hand the
    // next one the second.
    if (leaf != DescriptorLeaf) State->ResultSetRuns = 0;
    const auto found = State->Dump->Leaves.find(leaf);
    if (found == State->Dump->Leaves.end() || found->second.empty()) return CpuidRegisters{};
    const std::vector<CpuidRegisters>& answers = found->second;
    if (leaf != DescriptorLeaf) return answers.front();
    return answers[State->ResultSetRuns++ % answers.size()];
}

CpuidRegisters FakeCpuid(std::uint32_t leaf) {
    const Inside inside;
    const std::lock_guard<std::mutex> lock(State->Mutex);
    return AnswerCpuid(leaf);
}

std::uint8_t FakeDivisionFlags() { return State->DivisionFlags; }

constexpr ProcessorInstructions FakeInstructions = {FakeIdFlagSticks, FakeCpuid, FakeDivisionFlags};

}  // namespace

// This fake's state, the one it stands inside of, and its place in the seam.
struct FakeProcessor::Installation {
    FakeState* Outer;
    FakeState State;
    InstalledPlatform<ProcessorInstructions> Seam;
};

void FakeProcessor::Install() {
    installation_ = new Installation{State, {}, {ProcessorInstructionsSeam, FakeInstructions}};
    installation_->State.Dump = &dump_;
    State = &installation_->State;
}

FakeProcessor::FakeProcessor() { Install(); }

FakeProcessor::FakeProcessor(const CpuidDump& dump) : dump_(dump) { Install(); }

FakeProcessor::~FakeProcessor() {
    State = installation_->Outer;
    delete installation_;
}

void FakeProcessor::SetLeaf(std::uint32_t leaf, const CpuidRegisters& answer) {
    dump_.Leaves[leaf] = {answer};
}

namespace {

std::uint32_t TextRegister(const char* text) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(text[i]);
    return value;
}

}  // namespace

void FakeProcessor::SetVendor(std::uint32_t highestLeaf, const char* vendor) {
    SetLeaf(0, {highestLeaf, TextRegister(vendor), TextRegister(vendor + 8), TextRegister(vendor + 4)});
}

void FakeProcessor::SetSignature(std::uint32_t signature, std::uint32_t ebx, std::uint32_t features) {
    SetLeaf(1, {signature, ebx, 0, features});
}

void FakeProcessor::SetBrandString(const char* brand) {
    char text[48] = {};
    for (int i = 0; i < 48 && brand[i] != '\0'; ++i) text[i] = brand[i];
    for (int leaf = 0; leaf < 3; ++leaf) {
        const char* part = text + 16 * leaf;
        SetLeaf(0x80000002 + leaf, {TextRegister(part), TextRegister(part + 4), TextRegister(part + 8),
                                    TextRegister(part + 12)});
    }
}

void FakeProcessor::SetResultSets(const std::vector<CpuidRegisters>& sets) {
    dump_.Leaves[DescriptorLeaf] = sets;
    State->ResultSetRuns = 0;
}

void FakeProcessor::RemoveCpuid() { State->HasCpuid = false; }
void FakeProcessor::SetDivisionFlags(std::uint8_t flags) { State->DivisionFlags = flags; }
const std::vector<std::uint32_t>& FakeProcessor::LeavesRun() const { return State->LeavesRun; }
unsigned FakeProcessor::IdFlagTests() const { return State->IdFlagTests; }

void FakeProcessor::WatchForTwoThreads(std::function<bool()> arrived, DWORD lingerMilliseconds) {
    State->Arrived = std::move(arrived);
    State->LingerMilliseconds = lingerMilliseconds;
    State->Lingered = false;
    State->TwoInside = 0;
    State->Watching = true;
}

unsigned FakeProcessor::TwoThreadsInside() const { return State->TwoInside; }

void FakeProcessor::ClearCounts() {
    State->LeavesRun.clear();
    State->IdFlagTests = 0;
}

}  // namespace velk::test
