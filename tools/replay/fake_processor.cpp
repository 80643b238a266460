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
    std::vector<FakeProcessor::SubleafRun> SubleavesRun;

    // The fake's own bookkeeping, so that several threads may run it.
    std::mutex Mutex;
};

FakeState* State = nullptr;

bool FakeIdFlagSticks() {
    const std::lock_guard<std::mutex> lock(State->Mutex);
    ++State->IdFlagTests;
    return State->HasCpuid;
}

// The dump's answer; resultSetRuns counts the runs of leaf 2 in a row.
CpuidRegisters AnswerFromDump(const CpuidDump& dump, std::size_t& resultSetRuns, std::uint32_t leaf) {
    // A search of the sets begins with leaf 0, so any other leaf starts the
    // walk over: a search that stopped in the first set must not hand the
    // next one the second.
    if (leaf != DescriptorLeaf) resultSetRuns = 0;
    const auto found = dump.Leaves.find(leaf);
    if (found == dump.Leaves.end() || found->second.empty()) return CpuidRegisters{};
    const std::vector<CpuidRegisters>& answers = found->second;
    if (leaf != DescriptorLeaf) return answers.front();
    return answers[resultSetRuns++ % answers.size()];
}

CpuidRegisters FakeCpuid(std::uint32_t leaf) {
    const std::lock_guard<std::mutex> lock(State->Mutex);
    State->LeavesRun.push_back(leaf);
    return AnswerFromDump(*State->Dump, State->ResultSetRuns, leaf);
}

// Any run between two of leaf 2 starts its walk over, a subleaf's too.
CpuidRegisters FakeCpuidSubleaf(std::uint32_t leaf, std::uint32_t subleaf) {
    const std::lock_guard<std::mutex> lock(State->Mutex);
    State->LeavesRun.push_back(leaf);
    State->SubleavesRun.push_back({leaf, subleaf});
    State->ResultSetRuns = 0;
    return SubleafAnswer(*State->Dump, leaf, subleaf);
}

std::uint8_t FakeDivisionFlags() { return State->DivisionFlags; }

constexpr ProcessorInstructions FakeInstructions = {FakeIdFlagSticks, FakeCpuid, FakeCpuidSubleaf,
                                                    FakeDivisionFlags};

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

void FakeProcessor::SetSubleaves(std::uint32_t leaf, const std::vector<CpuidRegisters>& subleaves) {
    dump_.Leaves[leaf] = subleaves;
    dump_.NamedSubleaves.erase(leaf);
}

void FakeProcessor::SetResultSets(const std::vector<CpuidRegisters>& sets) {
    dump_.Leaves[DescriptorLeaf] = sets;
    State->ResultSetRuns = 0;
}

void FakeProcessor::RemoveCpuid() { State->HasCpuid = false; }
void FakeProcessor::SetDivisionFlags(std::uint8_t flags) { State->DivisionFlags = flags; }
const std::vector<std::uint32_t>& FakeProcessor::LeavesRun() const { return State->LeavesRun; }
const std::vector<FakeProcessor::SubleafRun>& FakeProcessor::SubleavesRun() const {
    return State->SubleavesRun;
}
unsigned FakeProcessor::IdFlagTests() const { return State->IdFlagTests; }

void FakeProcessor::ClearCounts() {
    State->LeavesRun.clear();
    State->SubleavesRun.clear();
    State->IdFlagTests = 0;
}

namespace {

// Each thread's own processor, and what the threads share: how many have
// come in for their first instruction, how many are inside now and the
// most that were at once.
struct ThreadProcessor {
    const CpuidDump* Dump = nullptr;
    std::size_t ResultSetRuns = 0;
    bool CameIn = false;
};
thread_local ThreadProcessor ThisThread;

struct Meeting {
    unsigned Threads;
    DWORD WaitMilliseconds;
    std::atomic<unsigned> Arrived{0};
    std::atomic<unsigned> Inside{0};
    std::atomic<unsigned> MostInside{0};
};
Meeting* ThreadMeeting = nullptr;

const CpuidDump EmptyDump;

// A thread's first instruction waits inside the processor until every
// thread of the meeting has come in too, or the wait runs out.
void MeetTheOthers() {
    if (ThisThread.CameIn) return;
    ThisThread.CameIn = true;
    Meeting& meeting = *ThreadMeeting;
    const unsigned inside = ++meeting.Inside;
    unsigned most = meeting.MostInside;
    while (inside > most && !meeting.MostInside.compare_exchange_weak(most, inside)) {
    }
    ++meeting.Arrived;
    for (DWORD waited = 0; waited < meeting.WaitMilliseconds && meeting.Arrived < meeting.Threads; ++waited)
        Sleep(1);
    --meeting.Inside;
}

bool ThreadIdFlagSticks() {
    MeetTheOthers();
    return true;
}

CpuidRegisters ThreadCpuid(std::uint32_t leaf) {
    MeetTheOthers();
    return AnswerFromDump(ThisThread.Dump != nullptr ? *ThisThread.Dump : EmptyDump, ThisThread.ResultSetRuns,
                          leaf);
}

CpuidRegisters ThreadCpuidSubleaf(std::uint32_t leaf, std::uint32_t subleaf) {
    MeetTheOthers();
    ThisThread.ResultSetRuns = 0;
    return SubleafAnswer(ThisThread.Dump != nullptr ? *ThisThread.Dump : EmptyDump, leaf, subleaf);
}

constexpr ProcessorInstructions ThreadInstructions = {ThreadIdFlagSticks, ThreadCpuid, ThreadCpuidSubleaf,
                                                      FakeDivisionFlags};

}  // namespace

struct ProcessorPerThread::Installation {
    Meeting Threads;
    InstalledPlatform<ProcessorInstructions> Seam;
};

ProcessorPerThread::ProcessorPerThread(unsigned meetingThreads, DWORD waitMilliseconds)
    : installation_(new Installation{{meetingThreads, waitMilliseconds},
                                     {ProcessorInstructionsSeam, ThreadInstructions}}) {
    ThreadMeeting = &installation_->Threads;
}

ProcessorPerThread::~ProcessorPerThread() {
    ThreadMeeting = nullptr;
    delete installation_;
}

void ProcessorPerThread::Use(const CpuidDump& dump) {
    ThisThread.Dump = &dump;
    ThisThread.ResultSetRuns = 0;
    ThisThread.CameIn = false;
}

unsigned ProcessorPerThread::MostInsideAtOnce() const { return installation_->Threads.MostInside; }

}  // namespace velk::test
