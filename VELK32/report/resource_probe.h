// Reads the resource facts from Windows into a plain record. The library
// always uses the real calls; tests replace them to reach the failure paths
// (no 64-bit memory status, no work area, no names).
#pragma once

#include <windows.h>

#include <cstdint>

#include "report/resource_record.h"
#include "text/platform_seam.h"

namespace velk {

// The record that GlobalMemoryStatusEx fills, declared here: the Windows 4.0
// headers the library is built against need not know it.
struct MemoryStatus64 {
    DWORD dwLength;  // set to 64 before the call
    DWORD dwMemoryLoad;
    std::uint64_t ullTotalPhys;
    std::uint64_t ullAvailPhys;
    std::uint64_t ullTotalPageFile;
    std::uint64_t ullAvailPageFile;
    std::uint64_t ullTotalVirtual;
    std::uint64_t ullAvailVirtual;
    std::uint64_t ullAvailExtendedVirtual;
};
static_assert(sizeof(MemoryStatus64) == 64, "the layout of GlobalMemoryStatusEx's record");

using MemoryStatusExFunction = BOOL(WINAPI*)(MemoryStatus64* status);
// GetComputerNameW and GetUserNameW.
using WideNameFunction = BOOL(WINAPI*)(LPWSTR buffer, LPDWORD size);

// The code page of the report, in which the names are shown.
constexpr UINT ReportCodePage = 932;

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
    UINT(WINAPI* GetACP)();
    BOOL(WINAPI* IsValidCodePage)(UINT codePage);
    // Looked up when the report runs, never imported: Windows 95 lacks
    // them. Null when absent.
    WideNameFunction (*FindGetComputerNameW)();
    WideNameFunction (*FindGetUserNameW)();
    void(WINAPI* GetLocalTime)(LPSYSTEMTIME time);
};

extern PlatformSeam<ResourcePlatform> ResourcePlatformSeam;

void ProbeMemory(MemoryFacts& memory);
void ProbeScreen(ScreenFacts& screen);
void ProbeResources(ResourceRecord& record);

}  // namespace velk
