/*
 * Serves the allocations made through HeapFunctionsSeam from malloc and free while counting them,
 * recording their sizes and refusing chosen ones. The two installed functions take no context
 * argument, so they find their counters through the shared pointer State. The constructor points
 * it at the new object's own counters and the destructor restores the previous pointer, so nested
 * heaps must end in the reverse order of their creation.
 */
#include "support/counting_heap.h"

#include <cstdlib>
#include <cstring>
#include <map>

#include "text/memory.h"

namespace velk::test {

namespace {

struct HeapState {
    unsigned Requests = 0;
    unsigned Granted = 0;
    unsigned Released = 0;
    // Zero turns this and FailFrom off, since numbering starts at 1.
    unsigned FailOnly = 0;
    unsigned FailFrom = 0;
    std::vector<std::uint32_t> Sizes;
    bool KeepTexts = false;
    std::map<const void*, unsigned> Live;  // granted block -> its allocation number
    std::map<unsigned, std::string> Texts;
};

HeapState* State = nullptr;

void* CountingAllocate(std::uint32_t size) {
    const unsigned number = ++State->Requests;
    // Recorded before any refusal, so Sizes[number - 1] is the size of that request.
    State->Sizes.push_back(size);
    if (number == State->FailOnly) return nullptr;
    if (State->FailFrom != 0 && number >= State->FailFrom) return nullptr;
    ++State->Granted;
    void* block = std::malloc(size);
    if (State->KeepTexts && block != nullptr) State->Live[block] = number;
    return block;
}

void CountingRelease(void* block) {
    ++State->Released;
    const auto live = State->Live.find(block);
    if (live != State->Live.end()) {
        const unsigned number = live->second;
        const char* text = static_cast<const char*>(block);
        const std::uint32_t size = State->Sizes[number - 1];
        // The search stops at the block's size, so a text without a zero is kept whole and nothing
        // beyond the block is read.
        const void* zero = std::memchr(text, '\0', size);
        State->Texts[number].assign(text, zero != nullptr ? static_cast<const char*>(zero) - text : size);
        // malloc may hand out the same address again, so the old number must go.
        State->Live.erase(live);
    }
    std::free(block);
}

}  // namespace

constexpr HeapFunctions CountingFunctions = {CountingAllocate, CountingRelease};

struct CountingHeap::Installation {
    HeapState* Outer;
    HeapState State;
    InstalledPlatform<HeapFunctions> Seam;
};

CountingHeap::CountingHeap()
    : installation_(new Installation{State, {}, {HeapFunctionsSeam, CountingFunctions}}) {
    State = &installation_->State;
}

CountingHeap::~CountingHeap() {
    // Outer must be read before the delete destroys it.
    State = installation_->Outer;
    delete installation_;
}

void CountingHeap::FailOnly(unsigned number) { State->FailOnly = number; }
void CountingHeap::FailFrom(unsigned number) { State->FailFrom = number; }
void CountingHeap::FailNone() { State->FailOnly = State->FailFrom = 0; }
unsigned CountingHeap::Requests() const { return State->Requests; }
unsigned CountingHeap::Granted() const { return State->Granted; }
unsigned CountingHeap::Released() const { return State->Released; }
const std::vector<std::uint32_t>& CountingHeap::RequestSizes() const { return State->Sizes; }
void CountingHeap::KeepReleasedTexts() { State->KeepTexts = true; }

std::string CountingHeap::ReleasedText(unsigned number) const {
    const auto text = State->Texts.find(number);
    return text != State->Texts.end() ? text->second : std::string();
}

}  // namespace velk::test
