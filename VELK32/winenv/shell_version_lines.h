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

// The Internet Explorer line from the captured version text (through the
// outside-text guard), or, when that is null, from the older values (no
// line when they found nothing).
ReportText AppendIeLine(ReportText text, const char* ieVersionText, const OldIeVersion& older);

// "\r\nComctl32.dll :ver." with major and two-digit minor.
ReportText AppendComCtl32Line(ReportText text, std::uint16_t comCtl32Ver);

// The three lines for this system: the registry as it is now and the
// versions that OsVersionCache captured.
ReportText AppendShellVersionLines(ReportText text);

}  // namespace velk
