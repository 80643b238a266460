#include "winenv/windows_version_line.h"

#include <windows.h>

#include "text/outside_text.h"
#include "winenv/windows_product_line.h"

namespace velk {

namespace {

const char WindowsVersionLabel[] = "\r\n\r\nOSバージョン :Microsoft Windows ";

constexpr DWORD ExtendedInfoSize = 156;  // OSVERSIONINFOEXA
constexpr std::uint16_t FirstWinVerWithEditions = 500;

EditionFacts AskEditionFacts() {
    // A system that does not know the extended record (Windows 95, NT 4.0
    // before SP6) refuses it; the zero record then names no edition.
    OSVERSIONINFOEXA extended = {};
    extended.dwOSVersionInfoSize = ExtendedInfoSize;
    GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&extended));
    return {extended.wProductType, extended.wSuiteMask};
}

}  // namespace

ReportText AppendWindowsVersionLine(ReportText text, const OsVersionCacheData& os,
                                    const EditionFacts& edition, int cleanBoot) {
    const OSVERSIONINFOA& info = os.VersionInfo;
    const bool nt = info.dwPlatformId == VER_PLATFORM_WIN32_NT;

    text = AppendText(text, WindowsVersionLabel);
    text = AppendText(text, NameWindowsVersion(os));

    const char* editionName =
        nt && os.WinVer >= FirstWinVerWithEditions ? NameWindowsEdition(os.WinVer, edition) : "";
    // NT keeps a blank before its service pack text; the other platforms
    // begin theirs with one where they have one. The text is the system's,
    // from outside: it passes the guard like every other.
    const char* separator = nt ? " " : "";
    char piece[1024];  // wsprintfA's limit; the piece is far shorter
    wsprintfA(piece, "%s ver.%d.%02d.%d%s", editionName, static_cast<int>(info.dwMajorVersion),
              static_cast<int>(info.dwMinorVersion), static_cast<int>(info.dwBuildNumber), separator);
    text = AppendText(text, piece);
    text = AppendOutsideText(text, info.szCSDVersion);

    const char* mark = NameSafeMode(cleanBoot);
    if (mark[0] != '\0') text = AppendText(text, mark);
    return text;
}

ReportText AppendWindowsVersionLine(ReportText text) {
    text = AppendWindowsVersionLine(text, OsVersionCache, AskEditionFacts(), GetSystemMetrics(SM_CLEANBOOT));
    return AppendWindowsProductLine(text);
}

}  // namespace velk
