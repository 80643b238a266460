// Version records of our choosing, as the load-time capture leaves them,
// for the tests of the lines that read them.
#pragma once

#include <windows.h>

#include <cstdint>

#include "winenv/version_capture.h"

namespace velk::test {

// A cache with the platform, version and build given, WinVer from major
// and minor, the service pack text and the compatibility mark of a non-NT
// report without version bytes in its build.
OsVersionCacheData VersionRecord(DWORD platform, DWORD major, DWORD minor, DWORD build,
                                 const char* servicePack = "", std::uint8_t xpCompatMode = 0);

}  // namespace velk::test
