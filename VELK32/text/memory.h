// The library's own heap: report and registry texts live here, never in the
// Windows global heap (that is only for the block handed to the caller).
#pragma once

#include <cstdint>

#include "text/platform_seam.h"

namespace velk {

// Returns a block of the Win32 process heap, or null when the heap cannot satisfy
// the request. No handler is consulted and the process never ends for it.
void* AllocMemory(std::uint32_t size);

// Releases a block from AllocMemory, DuplicateText or AppendText; null is
// allowed and does nothing.
void FreeMemory(void* block);

// The heap behind the two primitives. The library always runs on the
// process heap (HeapAlloc and HeapFree); tests install a counting or failing heap to reach the
// shortage paths.
struct HeapFunctions {
    void* (*Allocate)(std::uint32_t size);
    void (*Release)(void* block);
};

extern PlatformSeam<HeapFunctions> HeapFunctionsSeam;

}  // namespace velk
