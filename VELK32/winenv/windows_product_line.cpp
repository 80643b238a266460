#include "winenv/windows_product_line.h"

#include <windows.h>

#include <cstdint>

#include "text/memory.h"
#include "text/outside_text.h"
#include "winenv/registry_key.h"

namespace velk {

namespace {

const char ProductLabel[] = "\r\n製品名       :";
const char CurrentVersionKey[] = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";

constexpr std::uint16_t FirstWinVerWithProductLine = 600;
constexpr std::uint32_t FirstWindows11Build = 22000;
const char Windows10[] = "Windows 10";
const char Windows11[] = "Windows 11";
constexpr int Windows10Length = sizeof Windows10 - 1;

bool HasText(const char* text) { return text != nullptr && text[0] != '\0'; }

// A decimal build number of at most nine digits, or 0 for anything else.
std::uint32_t BuildNumberOf(const char* text) {
    if (!HasText(text)) return 0;
    std::uint32_t build = 0;
    int digits = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9' || ++digits > 9) return 0;
        build = build * 10 + static_cast<std::uint32_t>(*c - '0');
    }
    return build;
}

// "Windows 10" as a whole word at the start of the name.
bool BeginsWithWindows10(const char* name) {
    for (int i = 0; i < Windows10Length; ++i) {
        if (name[i] != Windows10[i]) return false;
    }
    return name[Windows10Length] == '\0' || name[Windows10Length] == ' ';
}

// The registry's build where it holds one: a program that declares no newer
// system is told 6.2.9200 by GetVersionEx on every Windows 10 and 11.
std::uint32_t BuildOf(const OsVersionCacheData& os, const WindowsProductFacts& facts) {
    const std::uint32_t registered = BuildNumberOf(facts.CurrentBuildNumber);
    return registered != 0 ? registered : os.VersionInfo.dwBuildNumber;
}

}  // namespace

bool HasWindowsProductLine(const OsVersionCacheData& os) {
    return os.VersionInfo.dwPlatformId == VER_PLATFORM_WIN32_NT && os.WinVer >= FirstWinVerWithProductLine;
}

ReportText AppendWindowsProductLine(ReportText text, const OsVersionCacheData& os,
                                    const WindowsProductFacts& facts) {
    if (!HasWindowsProductLine(os) || !HasText(facts.ProductName)) return text;
    text = AppendText(text, ProductLabel);
    const char* name = facts.ProductName;
    if (BuildOf(os, facts) >= FirstWindows11Build && BeginsWithWindows10(name)) {
        text = AppendText(text, Windows11);
        name += Windows10Length;
    }
    text = AppendOutsideText(text, name);

    const char* version = HasText(facts.DisplayVersion) ? facts.DisplayVersion : facts.ReleaseId;
    if (!HasText(version)) return text;
    text = AppendText(text, " ");
    return AppendOutsideText(text, version);
}

bool ProductLineReadsBuild(const char* productName) {
    return HasText(productName) && BeginsWithWindows10(productName);
}

// Read per report, like the Plus! value: nothing of it is needed before a
// report asks, and the load notification, which holds the loader lock, is
// spared registry reads that only some reports show. Each value is read
// only where the line can show it: under a hypervisor or Wine every read is
// a round trip.
ReportText AppendWindowsProductLine(ReportText text) {
    if (!HasWindowsProductLine(OsVersionCache)) return text;
    RegistryKey key;
    if (!key.RegOpen(HKEY_LOCAL_MACHINE, CurrentVersionKey, false)) return text;
    char* productName = key.RegReadStringAlloc(nullptr, "ProductName");
    char* displayVersion = nullptr;
    char* releaseId = nullptr;
    char* build = nullptr;
    if (HasText(productName)) {
        displayVersion = key.RegReadStringAlloc(nullptr, "DisplayVersion");
        if (!HasText(displayVersion)) releaseId = key.RegReadStringAlloc(nullptr, "ReleaseId");
        if (ProductLineReadsBuild(productName)) build = key.RegReadStringAlloc(nullptr, "CurrentBuildNumber");
    }
    key.RegClose();

    text = AppendWindowsProductLine(text, OsVersionCache, {productName, displayVersion, releaseId, build});
    FreeMemory(productName);
    FreeMemory(displayVersion);
    FreeMemory(releaseId);
    FreeMemory(build);
    return text;
}

}  // namespace velk
