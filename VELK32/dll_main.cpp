#include <windows.h>

#include "winenv/optional_functions.h"
#include "winenv/version_capture.h"

// The optional functions and the version cache are made before any export
// can run, while the loader lock is held anyway; the cache is released when
// the library leaves the process.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    switch (reason) {
        case DLL_PROCESS_ATTACH:
            velk::FindOptionalFunctions();
            velk::CaptureVersions();
            break;
        case DLL_PROCESS_DETACH:
            velk::ReleaseVersions();
            break;
        default:
            break;
    }
    return TRUE;
}
