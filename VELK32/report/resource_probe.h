// Reads the resource facts from Windows into a plain record. The library
// always uses the real calls; tests replace them to reach the failure paths
// (no 64-bit memory status, no work area, no names).
#pragma once

#include <windows.h>

#include "report/resource_record.h"

namespace velk {

using MemoryStatusExFunction = BOOL(WINAPI*)(LPMEMORYSTATUSEX status);

struct ResourcePlatform {
    // GlobalMemoryStatusEx is looked up when the report runs, never
    // imported, so the library still loads on Windows 95; null when absent.
    MemoryStatusExFunction (*FindGlobalMemoryStatusEx)();
    void(WINAPI* GlobalMemoryStatus)(LPMEMORYSTATUS status);
    HDC(WINAPI* GetDC)(HWND window);
    int(WINAPI* ReleaseDC)(HWND window, HDC dc);
    int(WINAPI* GetDeviceCaps)(HDC dc, int index);
    int(WINAPI* GetSystemMetrics)(int index);
    BOOL(WINAPI* SystemParametersInfoA)(UINT action, UINT parameter, PVOID data, UINT flags);
    BOOL(WINAPI* GetComputerNameA)(LPSTR buffer, LPDWORD size);
    BOOL(WINAPI* GetUserNameA)(LPSTR buffer, LPDWORD size);
    void(WINAPI* GetLocalTime)(LPSYSTEMTIME time);
};

ResourcePlatform& CurrentResourcePlatform();
void ResetResourcePlatform();

void ProbeMemory(MemoryFacts& memory);
void ProbeScreen(ScreenFacts& screen);
void ProbeResources(ResourceRecord& record);

}  // namespace velk
