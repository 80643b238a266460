// Internet Explorer's version as its older registry values tell it, for
// installations that keep no "svcVersion" or "Version" text: "Build"
// first, "IVer" where "Build" says nothing. One table serves the report's
// line and the code that velk32_GetIEVer answers, so the two always agree.
#pragma once

#include <windows.h>

#include <cstdint>

namespace velk {

// The key that holds "Version", "Build" and "IVer", under HKEY_LOCAL_MACHINE.
extern const char InternetExplorerKey[];

// Internet Explorer's version as the report's line and velk32_GetIEVer
// both take it (FindIeVersion, winenv/version_capture.h).
struct IeVersion {
    const char* Text;   // what the line shows after "ver."; null: no line
    std::int16_t Code;  // the major version; 0 when nothing was found
};

// The row of a "Build" text that the table lists, or null.
const IeVersion* NameIeByBuild(const char* build);

// The version by "IVer" (null when absent), once "Build" has said nothing:
// buildPresent tells whether there was a "Build" outside the table or none.
const IeVersion& NameIeByIVer(const char* iver, bool buildPresent);

// Opens root\subKey and reads "Build" and, where that says nothing, "IVer".
// No text and code 0 when the key does not open.
IeVersion ReadOldIeVersion(HKEY root, const char* subKey);

}  // namespace velk
