/*
 * Names early Internet Explorer versions from the "Build" and "IVer" values of a registry key.
 * "Build" is tried first, and "IVer" is read only when no row lists the build; what it then means
 * depends on whether a "Build" was there at all. The answers come from constant tables, so they
 * stay valid after the registry texts are freed.
 */
#include "winenv/old_ie_versions.h"

#include <cstddef>
#include <cstring>

#include "text/memory.h"
#include "winenv/registry_key.h"

namespace velk {

const char InternetExplorerKey[] = "Software\\Microsoft\\Internet Explorer";
const char IeVersionLabel[] = "\r\nIEバージョン :ver.";

namespace {

const char IeVersion1Label[] = "\r\nIEバージョン :ver.1.0";

struct IeValueRow {
    const char* Value;
    OldIeVersion Version;
};

// clang-format off
// "Build" values of the first versions, compared as whole texts.
//   "Build"    Label            Text              Code
const IeValueRow IeByBuild[] = {
    {"520",   {IeVersionLabel, "2.0",           2}},
    {"1155",  {IeVersionLabel, "3.0",           3}},
    {"1158",  {IeVersionLabel, "3.0 for OSR2",  3}},
    {"1215",  {IeVersionLabel, "3.01",          3}},
    {"1300",  {IeVersionLabel, "3.02/3.02a",    3}},
};

// "IVer" beside a "Build" that the table above does not list.
//   "IVer"     Label            Text              Code
const IeValueRow IeByIVerBesideBuild[] = {
    {"102",   {IeVersionLabel, "2.0",           2}},
    {"103",   {IeVersionLabel, "3.0x",          3}},
};
const OldIeVersion IeBesideBuildOtherwise = {IeVersionLabel, "1.0/2.0/3.0x", 1};

// "IVer" without any "Build": the 1.0 line with a suffix.
//   "IVer"     Label            Suffix                   Code
const IeValueRow IeByIVerAlone[] = {
    {"100",   {IeVersion1Label, " for Windows 95",      1}},
    {"101",   {IeVersion1Label, " for Windows NT 4.0",  1}},
};
const OldIeVersion IeAloneOtherText = {IeVersion1Label, "/2.0/3.0", 1};
// clang-format on

const OldIeVersion IeNotFound = {nullptr, nullptr, 0};

// Taking the array by reference lets the loop cover every row without a separate count. A null
// value matches nothing, and the returned pointer refers to the table, not to value.
template <std::size_t N>
const OldIeVersion* FindRow(const IeValueRow (&rows)[N], const char* value) {
    if (value == nullptr) return nullptr;
    for (const IeValueRow& row : rows) {
        if (std::strcmp(row.Value, value) == 0) return &row.Version;
    }
    return nullptr;
}

}  // namespace

const OldIeVersion* NameIeByBuild(const char* build) { return FindRow(IeByBuild, build); }

// The same "IVer" can give different answers: "102" is 2.0 beside an unlisted "Build", but alone
// it falls to IeAloneOtherText. A null iver still gives IeBesideBuildOtherwise when a "Build"
// exists, and IeNotFound when none does.
const OldIeVersion& NameIeByIVer(const char* iver, bool buildPresent) {
    if (buildPresent) {
        const OldIeVersion* row = FindRow(IeByIVerBesideBuild, iver);
        return row != nullptr ? *row : IeBesideBuildOtherwise;
    }
    if (iver == nullptr) return IeNotFound;
    const OldIeVersion* row = FindRow(IeByIVerAlone, iver);
    return row != nullptr ? *row : IeAloneOtherText;
}

OldIeVersion ReadOldIeVersion(HKEY root, const char* subKey) {
    RegistryKey key;
    if (!key.RegOpen(root, subKey, false)) return IeNotFound;

    OldIeVersion version = IeNotFound;
    char* build = key.RegReadStringAlloc(nullptr, "Build");
    const OldIeVersion* listed = NameIeByBuild(build);
    // Noted before the text is freed, because NameIeByIVer needs to know that a "Build" existed
    // even though no row matched it.
    const bool buildPresent = build != nullptr;
    FreeMemory(build);
    if (listed != nullptr) {
        version = *listed;
    } else {
        char* iver = key.RegReadStringAlloc(nullptr, "IVer");
        version = NameIeByIVer(iver, buildPresent);
        FreeMemory(iver);
    }
    key.RegClose();
    return version;
}

}  // namespace velk
