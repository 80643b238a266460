// The shell component lines after the Windows version line: Microsoft
// Plus! (when the registry records one), Internet Explorer (when anything
// tells its version) and the common controls (always).
#pragma once

#include <cstdint>

#include "text/report_text.h"
#include "winenv/old_ie_versions.h"

namespace velk {

// "\r\nPlus!version :" and the version text, through the outside-text
// guard.
ReportText AppendPlusLine(ReportText text, const char* plusVersion);

// "\r\nIEバージョン :ver." and the version's text, through the outside-text
// guard; no line when nothing told the version.
ReportText AppendIeLine(ReportText text, const IeVersion& ie);

// "\r\nComctl32.dll :ver." with major and two-digit minor.
ReportText AppendComCtl32Line(ReportText text, std::uint16_t comCtl32Ver);

// The three lines for this system: the registry as it is now and the
// versions that OsVersionCache captured.
ReportText AppendShellVersionLines(ReportText text);

}  // namespace velk
