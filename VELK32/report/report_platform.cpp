#include "report/report_platform.h"

namespace velk {

namespace {

// Wrappers, so the table is constant-initialised rather than filled from the
// import table by a global constructor.
void WINAPI RealGetSystemInfo(LPSYSTEM_INFO info) { ::GetSystemInfo(info); }
HGLOBAL WINAPI RealGlobalAlloc(UINT flags, SIZE_T bytes) { return ::GlobalAlloc(flags, bytes); }
LPVOID WINAPI RealGlobalLock(HGLOBAL block) { return ::GlobalLock(block); }
BOOL WINAPI RealGlobalUnlock(HGLOBAL block) { return ::GlobalUnlock(block); }
HGLOBAL WINAPI RealGlobalFree(HGLOBAL block) { return ::GlobalFree(block); }

constexpr ReportPlatform RealPlatform = {RealGetSystemInfo, RealGlobalAlloc, RealGlobalLock, RealGlobalUnlock,
                                         RealGlobalFree};

}  // namespace

PlatformSeam<ReportPlatform> ReportPlatformSeam(RealPlatform);

}  // namespace velk
