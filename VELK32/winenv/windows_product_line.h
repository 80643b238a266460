// The line after the Windows version line on NT 6.0 and later: the system
// by the name it gives itself in the registry, where the version line can
// only say "NT or Longhorn".
#pragma once

#include "text/report_text.h"
#include "winenv/version_capture.h"

namespace velk {

// The values of HKLM\SOFTWARE\Microsoft\Windows NT\CurrentVersion that the
// line reads, as the registry wrapper gives them; null where absent.
struct WindowsProductFacts {
    const char* ProductName;
    const char* DisplayVersion;      // "23H2": Windows 10 20H2 and later
    const char* ReleaseId;           // "1909": the Windows 10 releases before
    const char* CurrentBuildNumber;  // the build, whatever GetVersionEx is told
};

// Whether the system gets the line at all: NT 6.0 and later. The systems
// the version table names (95 to the 5.2 systems) never do.
bool HasWindowsProductLine(const OsVersionCacheData& os);

// "\r\n製品名       :" with the product name and, after a blank, the
// display version (else the release ID) where there is one, each through
// the outside-text guard; nothing without a name or on an older system.
// From build 22000 on, a name that begins with "Windows 10" is told as
// "Windows 11", which the registry keeps writing.
ReportText AppendWindowsProductLine(ReportText text, const OsVersionCacheData& os,
                                    const WindowsProductFacts& facts);

// Whether the build decides how the name reads: a name that begins with
// "Windows 10". Elsewhere the registry's build is not read.
bool ProductLineReadsBuild(const char* productName);

// The line for this system, read from the registry now: the name, then
// the display version, the release ID only without one, the build only
// where ProductLineReadsBuild.
ReportText AppendWindowsProductLine(ReportText text);

}  // namespace velk
