/*
 * Turns the "Build" and "IVer" registry texts of early Internet Explorer into a display text and a
 * major version code. ReadOldIeVersion fetches the values and passes them to two lookups that need
 * no registry themselves. Both search constant tables through FindRow, so a resulting Text points
 * at static data and outlives the registry strings.
 */
#include "winenv/old_ie_versions.h"

#include <cstddef>
#include <cstring>

#include "text/memory.h"
#include "winenv/registry_key.h"

namespace velk {

const char InternetExplorerKey[] = "Software\\Microsoft\\Internet Explorer";

namespace {

struct IeValueRow {
    const char* Value;
    IeVersion Version;
};

// clang-format off
// "Build" values of the first versions, compared as whole texts.
//   "Build"    Text                        Code
const IeValueRow IeByBuild[] = {
    {"520",   {"2.0",                       2}},
    {"1155",  {"3.0",                       3}},
    {"1158",  {"3.0 for OSR2",              3}},
    {"1215",  {"3.01",                      3}},
    {"1300",  {"3.02/3.02a",                3}},
};

// "IVer" beside a "Build" that the table above does not list.
//   "IVer"     Text                        Code
const IeValueRow IeByIVerBesideBuild[] = {
    {"102",   {"2.0",                       2}},
    {"103",   {"3.0x",                      3}},
};
const IeVersion IeBesideBuildOtherwise = {"1.0/2.0/3.0x", 1};

// "IVer" without any "Build": version 1.0, for the system it came with.
//   "IVer"     Text                        Code
const IeValueRow IeByIVerAlone[] = {
    {"100",   {"1.0 for Windows 95",        1}},
    {"101",   {"1.0 for Windows NT 4.0",    1}},
};
const IeVersion IeAloneOtherText = {"1.0/2.0/3.0", 1};
// clang-format on

const IeVersion IeNotFound = {nullptr, 0};

template <std::size_t N>
const IeVersion* FindRow(const IeValueRow (&rows)[N], const char* value) {
    // An absent value arrives as null, which strcmp must not be given.
    if (value == nullptr) return nullptr;
    for (const IeValueRow& row : rows) {
        if (std::strcmp(row.Value, value) == 0) return &row.Version;
    }
    return nullptr;
}

}  // namespace

const IeVersion* NameIeByBuild(const char* build) { return FindRow(IeByBuild, build); }

const IeVersion& NameIeByIVer(const char* iver, bool buildPresent) {
    if (buildPresent) {
        const IeVersion* row = FindRow(IeByIVerBesideBuild, iver);
        // A null "IVer" ends here too: "Build" "9999" alone gives "1.0/2.0/3.0x" and code 1.
        return row != nullptr ? *row : IeBesideBuildOtherwise;
    }
    if (iver == nullptr) return IeNotFound;
    const IeVersion* row = FindRow(IeByIVerAlone, iver);
    // "102" is listed only beside a "Build"; alone it gives "1.0/2.0/3.0" and code 1.
    return row != nullptr ? *row : IeAloneOtherText;
}

IeVersion ReadOldIeVersion(HKEY root, const char* subKey) {
    RegistryKey key;
    if (!key.RegOpen(root, subKey, false)) return IeNotFound;

    IeVersion version = IeNotFound;
    char* build = key.RegReadStringAlloc(nullptr, "Build");
    const IeVersion* listed = NameIeByBuild(build);
    // A missing or zero-byte value reads as null, but one holding just its terminator reads as ""
    // and counts as present.
    const bool buildPresent = build != nullptr;
    // The row found lies in the table, not in this block, so it stays valid.
    FreeMemory(build);
    if (listed != nullptr) {
        version = *listed;
    } else {
        char* iver = key.RegReadStringAlloc(nullptr, "IVer");
        version = NameIeByIVer(iver, buildPresent);
        FreeMemory(iver);
    }
    // Closed by hand, because the destructor shows a warning box for a key left open.
    key.RegClose();
    return version;
}

}  // namespace velk
