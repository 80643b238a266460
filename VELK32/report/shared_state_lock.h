// The one lock over the library's process-wide state that calls change: the
// processor record with its last registers (and the serial-number
// permission in it). Every export that runs CPUID or writes the record
// holds it: velk32_GetCpuid, velk32_CpuidFunction and velk32_flag for the
// whole call, velk32_GetEnvironment (and so velk32_CopyToClipboard) over
// the processor section alone, from taking the CPUID snapshot to the end
// of the feature flag table. A host may therefore call the library from any
// thread and each call gets what it would get alone.
//
// The rule that keeps it from deadlocking: nothing that may wait for the
// loader lock runs while it is held. A host may call us from its DllMain,
// where it holds the loader lock and then waits for this one; if we waited
// for the loader lock under this one, both would wait for good. So under
// it run only the processor instructions (through their seam), the clock's
// counters and thread priority, the library's own heap, and wsprintfA,
// which only formats. Never under it: LoadLibrary, GetModuleHandle,
// GetProcAddress, FreeLibrary, the registry, and the probes' user32 and
// gdi32 calls (a first GetDC may load a display driver). The optional
// functions are found once at load instead (winenv/optional_functions.h),
// the Windows, shell and resource lines run after the processor section
// has let the lock go, and the number formatters keep nothing between
// calls, so those lines need no lock. Whoever holds it calls out to no code
// of the caller's either.
#pragma once

namespace velk {

// Made once before any export can run: by the library's load notification,
// and by the main function of a program that links the core directly.
void CreateSharedStateLock();

// Deleted when no export can run any more: at unload.
void DeleteSharedStateLock();

// Holds the lock for the life of the object. A thread that holds it already
// may take it again.
class SharedStateGuard {
public:
    SharedStateGuard();
    ~SharedStateGuard();
    SharedStateGuard(const SharedStateGuard&) = delete;
    SharedStateGuard& operator=(const SharedStateGuard&) = delete;
};

}  // namespace velk
