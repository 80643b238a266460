// The names in the Windows version line: product by platform, version and
// build, edition by product type and suite, and the safe-mode mark.
#pragma once

#include <cstdint>

#include "winenv/version_capture.h"

namespace velk {

// What the extended version record tells about the edition.
struct EditionFacts {
    std::uint8_t ProductType;  // VER_NT_WORKSTATION 1, VER_NT_DOMAIN_CONTROLLER 2, VER_NT_SERVER 3
    std::uint16_t SuiteMask;   // VER_SUITE_ bits
};

// The product name after "Microsoft Windows "; never null, empty for a
// non-NT system of 5.0 and above.
const char* NameWindowsVersion(const OsVersionCacheData& os);

// The edition of an NT system of 5.0 and above (at most 18 bytes, perhaps
// empty). Every 5.2 system is " 2003".
const char* NameWindowsEdition(std::uint16_t winVer, const EditionFacts& facts);

// The mark for a SM_CLEANBOOT value: empty for a normal start.
const char* NameSafeMode(int cleanBoot);

}  // namespace velk
