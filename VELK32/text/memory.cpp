#include "text/memory.h"

#include <cstdlib>

namespace velk {

namespace {

void* RuntimeAllocate(std::uint32_t size) { return std::malloc(size); }
void RuntimeRelease(void* block) { std::free(block); }

constexpr HeapFunctions RuntimeHeap = {RuntimeAllocate, RuntimeRelease};
HeapFunctions CurrentHeap = RuntimeHeap;

}  // namespace

void* AllocMemory(std::uint32_t size) { return CurrentHeap.Allocate(size); }

void FreeMemory(void* block) {
    if (block != nullptr) CurrentHeap.Release(block);
}

HeapFunctions& CurrentHeapFunctions() { return CurrentHeap; }
void InstallHeapFunctions(const HeapFunctions& fake) { CurrentHeap = fake; }
void ResetHeapFunctions() { CurrentHeap = RuntimeHeap; }

}  // namespace velk
