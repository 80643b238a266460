#include "report/report_platform.h"

namespace velk {

namespace {

// Wrappers, so the table is constant-initialised rather than filled from the
// import table by a global constructor.
void WINAPI RealGetSystemInfo(LPSYSTEM_INFO info) { ::GetSystemInfo(info); }
HGLOBAL WINAPI RealGlobalAlloc(UINT flags, SIZE_T bytes) { return ::GlobalAlloc(flags, bytes); }

constexpr ReportPlatform RealPlatform = {RealGetSystemInfo, RealGlobalAlloc};
ReportPlatform Platform = RealPlatform;

}  // namespace

ReportPlatform& CurrentReportPlatform() { return Platform; }
void InstallReportPlatform(const ReportPlatform& fake) { Platform = fake; }
void ResetReportPlatform() { Platform = RealPlatform; }

}  // namespace velk
