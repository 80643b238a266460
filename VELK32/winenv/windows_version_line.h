// The report's Windows version line: product, edition, version numbers,
// service pack and the safe-mode mark.
#pragma once

#include "text/report_text.h"
#include "winenv/version_capture.h"
#include "winenv/windows_version_names.h"

namespace velk {

// The line for the cached version, the edition facts of the extended record
// and the SM_CLEANBOOT value.
ReportText AppendWindowsVersionLine(ReportText text, const OsVersionCacheData& os,
                                    const EditionFacts& edition, int cleanBoot);

// The line for this system: OsVersionCache, the extended version record and
// SM_CLEANBOOT as the system tells them now; on NT 6.0 and later the
// product line after it (winenv/windows_product_line.h).
ReportText AppendWindowsVersionLine(ReportText text);

}  // namespace velk
