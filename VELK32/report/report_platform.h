// The platform calls of the report driver. The library always uses the real
// ones; tests replace them to give the driver another machine or a refused
// hand-off block.
#pragma once

#include <windows.h>

namespace velk {

struct ReportPlatform {
    void(WINAPI* GetSystemInfo)(LPSYSTEM_INFO info);
    HGLOBAL(WINAPI* GlobalAlloc)(UINT flags, SIZE_T bytes);
};

ReportPlatform& CurrentReportPlatform();
void InstallReportPlatform(const ReportPlatform& fake);
void ResetReportPlatform();

}  // namespace velk
