// Reads the resource facts from Windows into a plain record. The library
// always uses the real calls; tests replace them to reach the failure paths
// (no 64-bit memory status, no work area, no names).
#pragma once

#include <windows.h>

#include "report/resource_record.h"
#include "text/platform_seam.h"
#include "winenv/optional_functions.h"

namespace velk {

struct ResourcePlatform {
    // The optional functions found at load (winenv/optional_functions.h);
    // each answers null when the system lacks its function.
    MemoryStatusExFunction (*FindGlobalMemoryStatusEx)();
    void(WINAPI* GlobalMemoryStatus)(LPMEMORYSTATUS status);
    HDC(WINAPI* GetDC)(HWND window);
    int(WINAPI* ReleaseDC)(HWND window, HDC dc);
    int(WINAPI* GetDeviceCaps)(HDC dc, int index);
    int(WINAPI* GetSystemMetrics)(int index);
    BOOL(WINAPI* SystemParametersInfoA)(UINT action, UINT parameter, PVOID data, UINT flags);
    BOOL(WINAPI* GetComputerNameA)(LPSTR buffer, LPDWORD size);
    BOOL(WINAPI* GetUserNameA)(LPSTR buffer, LPDWORD size);
    WideNameFunction (*FindGetComputerNameW)();
    WideNameFunction (*FindGetUserNameW)();
    void(WINAPI* GetLocalTime)(LPSYSTEMTIME time);
};

extern PlatformSeam<ResourcePlatform> ResourcePlatformSeam;

// The colour depth of a display from GetDeviceCaps' BITSPIXEL and PLANES:
// the bits of a pixel over all its planes.
int ColourDepth(int bitsPerPixel, int planes);

void ProbeMemory(MemoryFacts& memory);
void ProbeScreen(ScreenFacts& screen);
void ProbeResources(ResourceRecord& record);

}  // namespace velk
