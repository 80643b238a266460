#include "text/memory.h"

#include <cstdlib>

namespace velk {

namespace {

void* RuntimeAllocate(std::uint32_t size) { return std::malloc(size); }
void RuntimeRelease(void* block) { std::free(block); }

constexpr HeapFunctions RuntimeHeap = {RuntimeAllocate, RuntimeRelease};

}  // namespace

PlatformSeam<HeapFunctions> HeapFunctionsSeam(RuntimeHeap);

void* AllocMemory(std::uint32_t size) { return HeapFunctionsSeam.Current().Allocate(size); }

void FreeMemory(void* block) {
    if (block != nullptr) HeapFunctionsSeam.Current().Release(block);
}

}  // namespace velk
