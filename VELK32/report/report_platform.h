// The platform calls of the report driver, and every call on the global
// memory blocks that the hand-off and the clipboard export make. The
// library always uses the real ones; tests replace them to give the driver
// another machine, or a block that is refused, cannot be locked or is
// watched.
#pragma once

#include <windows.h>

#include "text/platform_seam.h"

namespace velk {

struct ReportPlatform {
    void(WINAPI* GetSystemInfo)(LPSYSTEM_INFO info);
    HGLOBAL(WINAPI* GlobalAlloc)(UINT flags, SIZE_T bytes);
    LPVOID(WINAPI* GlobalLock)(HGLOBAL block);
    BOOL(WINAPI* GlobalUnlock)(HGLOBAL block);
    HGLOBAL(WINAPI* GlobalFree)(HGLOBAL block);
};

extern PlatformSeam<ReportPlatform> ReportPlatformSeam;

}  // namespace velk
