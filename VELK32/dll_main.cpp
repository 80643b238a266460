#include <windows.h>

#include "winenv/version_capture.h"

// The version cache is filled before any export can run and released when
// the library leaves the process.
extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    switch (reason) {
        case DLL_PROCESS_ATTACH:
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
