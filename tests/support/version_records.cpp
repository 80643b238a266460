#include "support/version_records.h"

#include <cstring>

namespace velk::test {

OsVersionCacheData VersionRecord(DWORD platform, DWORD major, DWORD minor, DWORD build,
                                 const char* servicePack, std::uint8_t xpCompatMode) {
    OsVersionCacheData os = {};
    os.VersionInfo.dwOSVersionInfoSize = sizeof os.VersionInfo;
    os.VersionInfo.dwPlatformId = platform;
    os.VersionInfo.dwMajorVersion = major;
    os.VersionInfo.dwMinorVersion = minor;
    os.VersionInfo.dwBuildNumber = build;
    std::strncpy(os.VersionInfo.szCSDVersion, servicePack, sizeof os.VersionInfo.szCSDVersion - 1);
    os.WinVer = static_cast<std::uint16_t>(major * 100 + minor);
    os.XpCompatMode = xpCompatMode;
    return os;
}

}  // namespace velk::test
