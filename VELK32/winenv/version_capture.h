// What the library learns about Windows and its shell components once, when
// a process loads it: the version record, the combined version number, the
// common controls version and the Internet Explorer version text.
#pragma once

#include <windows.h>

#include <cstdint>

#include "winenv/old_ie_versions.h"

namespace velk {

struct OsVersionCacheData {
    // As GetVersionExA filled it, with the version bytes of a non-NT build
    // number moved into the major and minor versions and dwBuildNumber cut
    // to the build alone (0 to 65535).
    OSVERSIONINFOA VersionInfo;
    std::uint16_t WinVer;       // VersionCode: 400, 410, 490, 500, 501, 502 ...
    std::uint8_t XpCompatMode;  // 1: a non-NT report without version bytes in its build
    std::uint16_t ComCtl32Ver;  // VersionCode, 400 when COMCTL32.DLL and its file tell none
    // Internet Explorer's "svcVersion" text (10 and later), else its
    // "Version" text (4 to 9), or null; the cache owns it.
    char* IeVersionText;
};

// Zero until CaptureVersions runs; read-only afterwards.
extern OsVersionCacheData OsVersionCache;

// Fills OsVersionCache; the library's load notification runs it once.
void CaptureVersions();

// Releases the one heap text of the cache; run at unload.
void ReleaseVersions();

// The leading decimal number of a captured Internet Explorer version text,
// its major version: 11 for "11.0.9600.18376", 6 for "6.0.2800.1106". 0 for
// a text that does not begin with a digit, or whose number does not fit the
// 16-bit code.
std::int16_t IeMajorVersion(const char* versionText);

// A version as the exports code it, major * 100 + minor, when it fits that
// code: a minor of 0 to 99, and 655.35 at the most. 0 for any other, which
// the code cannot tell apart from its neighbours (6.250 would read as 8.50).
std::uint16_t VersionCode(DWORD major, DWORD minor);

// Internet Explorer's version, the one answer for the report's line and for
// velk32_GetIEVer: the captured text and its major version, else what the
// older values tell now (no text and code 0 when nothing tells it).
IeVersion FindIeVersion();

// The capture's adjustments of the record that GetVersionExA delivered:
// the version bytes, WinVer, XpCompatMode and the bare build number.
void AdoptVersionRecord(const OSVERSIONINFOA& delivered, OsVersionCacheData& cache);

// The service pack text of a Unicode version record as the report shows it:
// converted to the report's code page and cut to the ANSI record's field,
// ending inside it. False, and the field as it was, where no conversion is
// made.
bool TakeServicePackText(const WCHAR* wide, char (&field)[128]);

// The version that a loaded module's DllGetVersion gives, as VersionCode
// codes it; 0 when it has none, it fails or the version has no code. Loads
// nothing, releases nothing.
std::uint16_t AskDllVersion(HMODULE module);

// The version that the version resource of the file PATH says, major * 100
// + minor (VERSION.DLL: GetFileVersionInfo, VerQueryValue); 0 when it has
// none, or one that the code cannot hold.
std::uint16_t FileVersionOf(const char* path);

// The common controls version without loading any COMCTL32.DLL that a
// search would find: the module the process has loaded already, else the
// one in the system directory; by its DllGetVersion, else by its file's
// version resource. 0 when neither tells a version.
std::uint16_t FindComCtl32Version();

}  // namespace velk
