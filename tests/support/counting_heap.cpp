#include "support/counting_heap.h"

#include <cstdlib>

#include "report/memory.h"

namespace velk::test {

namespace {

struct HeapState {
    unsigned Requests = 0;
    unsigned Granted = 0;
    unsigned Released = 0;
    unsigned FailOnly = 0;
    unsigned FailFrom = 0;
    std::vector<std::uint32_t> Sizes;
};

HeapState* State = nullptr;

void* CountingAllocate(std::uint32_t size) {
    const unsigned number = ++State->Requests;
    State->Sizes.push_back(size);
    if (number == State->FailOnly) return nullptr;
    if (State->FailFrom != 0 && number >= State->FailFrom) return nullptr;
    ++State->Granted;
    return std::malloc(size);
}

void CountingRelease(void* block) {
    ++State->Released;
    std::free(block);
}

}  // namespace

CountingHeap::CountingHeap() {
    State = new HeapState;
    SetHeapFunctions({CountingAllocate, CountingRelease});
}

CountingHeap::~CountingHeap() {
    ResetHeapFunctions();
    delete State;
    State = nullptr;
}

void CountingHeap::FailOnly(unsigned number) { State->FailOnly = number; }
void CountingHeap::FailFrom(unsigned number) { State->FailFrom = number; }
void CountingHeap::FailNone() { State->FailOnly = State->FailFrom = 0; }
unsigned CountingHeap::Requests() const { return State->Requests; }
unsigned CountingHeap::Granted() const { return State->Granted; }
unsigned CountingHeap::Released() const { return State->Released; }
const std::vector<std::uint32_t>& CountingHeap::RequestSizes() const { return State->Sizes; }

}  // namespace velk::test
