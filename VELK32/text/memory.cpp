#include "text/memory.h"

#include <windows.h>

namespace velk {

namespace {

// The process heap: it exists before the library is loaded and after it
// leaves, so no load can fail for it and no block outlives it, and
// HeapAlloc without HEAP_GENERATE_EXCEPTIONS answers a shortage with null.
// A heap of our own would add a failure at load and a teardown at unload
// for nothing the library needs: it releases every block it takes.
void* SystemAllocate(std::uint32_t size) { return HeapAlloc(GetProcessHeap(), 0, size); }
void SystemRelease(void* block) { HeapFree(GetProcessHeap(), 0, block); }

constexpr HeapFunctions SystemHeap = {SystemAllocate, SystemRelease};

}  // namespace

PlatformSeam<HeapFunctions> HeapFunctionsSeam(SystemHeap);

void* AllocMemory(std::uint32_t size) { return HeapFunctionsSeam.Current().Allocate(size); }

void FreeMemory(void* block) {
    if (block != nullptr) HeapFunctionsSeam.Current().Release(block);
}

}  // namespace velk
