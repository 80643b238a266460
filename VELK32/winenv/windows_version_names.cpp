#include "winenv/windows_version_names.h"

#include <windows.h>

namespace velk {

namespace {

constexpr std::uint32_t AnyBuild = 0xFFFFFFFF;
constexpr std::uint16_t AnyWinVer = 0xFFFF;
constexpr std::uint32_t AnyPlatform = 0xFFFFFFFF;

enum CompatRule : std::uint8_t { CompatAny, CompatSet };

struct WindowsVersionName {
    std::uint32_t PlatformLow, PlatformHigh;
    std::uint16_t WinVerLow, WinVerHigh;
    std::uint32_t BuildLow, BuildHigh;
    CompatRule Compat;
    const char* Name;
};

// clang-format off
// Read from the top; the first row that matches names the system. Ranges
// are inclusive; a row with a wide range after narrow ones means "any other".
//  Platform          WinVer        Build              XP mode    Name
const WindowsVersionName WindowsVersionNames[] = {
    // Win32s on Windows 3.1
    {0, 0,            0, AnyWinVer,  0, AnyBuild,       CompatAny, "( + Win32s)"},
    // Windows 95
    {1, 1,            0, 409,        1111, 1111,        CompatAny, "95 OSR2"},
    {1, 1,            0, 409,        1212, 1213,        CompatAny, "95 OSR2.1"},
    {1, 1,            0, 409,        1214, 1214,        CompatAny, "95 OSR2.1/2.5"},
    {1, 1,            0, 409,        0, AnyBuild,       CompatSet, "95 (XP互換モード)"},
    {1, 1,            0, 409,        0, 949,            CompatAny, "95β"},
    {1, 1,            0, 409,        0, AnyBuild,       CompatAny, "95"},
    // Windows 98
    {1, 1,            410, 489,      1351, 1351,        CompatAny, "98 Developer Release"},
    {1, 1,            410, 489,      1998, 1998,        CompatAny, "98"},
    {1, 1,            410, 489,      0, 1997,           CompatAny, "98β"},
    {1, 1,            410, 489,      1999, 2221,        CompatAny, "98 SEβ"},
    {1, 1,            410, 489,      2222, AnyBuild,    CompatAny, "98 Second Edition"},
    // Windows Me
    {1, 1,            490, 499,      2368, 2368,        CompatAny, "Meβ1"},
    {1, 1,            490, 499,      2410, 2410,        CompatAny, "Meβ2 RC"},
    {1, 1,            490, 499,      2419, 2419,        CompatAny, "Meβ2"},
    {1, 1,            490, 499,      2447, 2447,        CompatAny, "Meβ2 Refresh"},
    {1, 1,            490, 499,      2499, 2499,        CompatAny, "Meβ3"},
    {1, 1,            490, 499,      2513, 2513,        CompatAny, "Me Postβ3"},
    {1, 1,            490, 499,      2525, 2525,        CompatAny, "Me RC0/1"},
    {1, 1,            490, 499,      2535, 2535,        CompatAny, "Me RC2"},
    {1, 1,            490, 499,      0, 2367,           CompatAny, "Me Developer Release"},
    {1, 1,            490, 499,      0, 2999,           CompatAny, "Meβ"},
    {1, 1,            490, 499,      3000, AnyBuild,    CompatAny, "Millennium Edition"},
    // a Windows platform past Me has no name of its own
    {1, 1,            500, AnyWinVer, 0, AnyBuild,      CompatAny, ""},
    // Windows 2000
    {2, 2,            500, 500,      2031, 2031,        CompatAny, "2000β3"},
    {2, 2,            500, 500,      2128, 2128,        CompatAny, "2000 RC2"},
    {2, 2,            500, 500,      0, 2194,           CompatAny, "2000β"},
    {2, 2,            500, 500,      2195, AnyBuild,    CompatAny, "2000"},
    // Windows XP
    {2, 2,            501, 501,      2296, 2296,        CompatAny, "XPβ1"},
    {2, 2,            501, 501,      2462, 2462,        CompatAny, "XPβ2"},
    {2, 2,            501, 501,      2505, 2505,        CompatAny, "XP RC1"},
    {2, 2,            501, 501,      0, 2599,           CompatAny, "XPβ"},
    {2, 2,            501, 501,      2600, AnyBuild,    CompatAny, "XP"},
    // the 5.2 systems
    {2, 2,            502, 502,      3663, 3663,        CompatAny, ".NET RC1"},
    {2, 2,            502, 502,      0, AnyBuild,       CompatAny, ".NET"},
    // NT before and after the 5.x systems
    {2, 2,            0, 499,        0, AnyBuild,       CompatAny, "NT"},
    {2, 2,            503, AnyWinVer, 0, AnyBuild,      CompatAny, "NT or Longhorn"},
    // a platform that did not exist when this table was written
    {3, AnyPlatform,  0, AnyWinVer,  0, AnyBuild,       CompatAny, "(不明)"},
};

enum ProductRule : std::uint8_t { AnyProduct, Workstation, NotWorkstation, ServerProduct };

struct WindowsEditionName {
    ProductRule Product;
    std::uint16_t SuiteBit;  // 0: no suite bit asked for
    std::uint16_t WinVerLow, WinVerHigh;
    const char* Name;
};

// Read from the top; asked only of NT systems of 5.0 and above.
//  Product          Suite bit              WinVer         Edition
const WindowsEditionName WindowsEditionNames[] = {
    {Workstation,    VER_SUITE_PERSONAL,    501, 501,      " Home Edition"},
    {Workstation,    0,                     501, 501,      " Professional"},
    {Workstation,    0,                     500, 500,      " Professional"},
    {Workstation,    0,                     0, AnyWinVer,  " Workstation"},
    {NotWorkstation, VER_SUITE_DATACENTER,  0, AnyWinVer,  " Datacenter Server"},
    {NotWorkstation, VER_SUITE_ENTERPRISE,  501, AnyWinVer, " Enterprise Server"},
    {NotWorkstation, VER_SUITE_ENTERPRISE,  0, 500,        " Advanced Server"},
    {ServerProduct,  0,                     501, AnyWinVer, " Standard Server"},
    {ServerProduct,  0,                     0, 500,        " Server"},
    // a domain controller without those suite bits, or an empty record
    {AnyProduct,     0,                     0, AnyWinVer,  ""},
};

//  SM_CLEANBOOT   Mark
const struct SafeModeMark {
    int CleanBoot;
    const char* Mark;
} SafeModeMarks[] = {
    {1,            " (セーフモード)"},
    {2,            " (ネットワークサポートされたセーフモード)"},
};
// clang-format on

bool ProductMatches(ProductRule rule, std::uint8_t productType) {
    switch (rule) {
        case Workstation:
            return productType == VER_NT_WORKSTATION;
        case NotWorkstation:
            return productType != VER_NT_WORKSTATION;
        case ServerProduct:
            return productType == VER_NT_SERVER;
        case AnyProduct:
            break;
    }
    return true;
}

}  // namespace

const char* NameWindowsVersion(const OsVersionCacheData& os) {
    const OSVERSIONINFOA& info = os.VersionInfo;
    for (const WindowsVersionName& row : WindowsVersionNames) {
        if (info.dwPlatformId < row.PlatformLow || info.dwPlatformId > row.PlatformHigh) continue;
        if (os.WinVer < row.WinVerLow || os.WinVer > row.WinVerHigh) continue;
        if (info.dwBuildNumber < row.BuildLow || info.dwBuildNumber > row.BuildHigh) continue;
        if (row.Compat == CompatSet && os.XpCompatMode != 1) continue;
        return row.Name;
    }
    return "";  // not reached: the last rows cover every platform
}

const char* NameWindowsEdition(std::uint16_t winVer, const EditionFacts& facts) {
    // Every 5.2 system, server or workstation, shows the one edition word
    // that they share; an edition in front of it would not fit the edition's
    // 18 bytes (" Enterprise Server 2003" is 23).
    if (winVer == 502) return " 2003";
    for (const WindowsEditionName& row : WindowsEditionNames) {
        if (!ProductMatches(row.Product, facts.ProductType)) continue;
        if (row.SuiteBit != 0 && (facts.SuiteMask & row.SuiteBit) == 0) continue;
        if (winVer < row.WinVerLow || winVer > row.WinVerHigh) continue;
        return row.Name;
    }
    return "";
}

const char* NameSafeMode(int cleanBoot) {
    for (const SafeModeMark& row : SafeModeMarks) {
        if (row.CleanBoot == cleanBoot) return row.Mark;
    }
    return "";
}

}  // namespace velk
