// The optional functions are looked up in the DLL that exports them on
// every Windows that has them. Wine forwards some of them from other DLLs
// too (its KERNEL32 hands out RegQueryValueExW), so a lookup in the wrong
// DLL finds a function here and nothing on Windows 2000 or XP; the fake
// system below exports each function from its own DLL alone.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>

#include "winenv/optional_functions.h"

namespace velk {
namespace {

// The DLL that exports each, as Microsoft's reference for the function names
// it (Requirements: DLL).
const struct {
    const char* Module;
    const char* Name;
} Exporters[] = {
    {"KERNEL32.DLL", "GlobalMemoryStatusEx"}, {"KERNEL32.DLL", "GetComputerNameW"},
    {"ADVAPI32.DLL", "GetUserNameW"},         {"ADVAPI32.DLL", "RegQueryValueExW"},
    {"KERNEL32.DLL", "GetVersionExW"},
};
constexpr int ExporterCount = sizeof Exporters / sizeof Exporters[0];

// What the library found, in the order of Exporters.
void (*FoundPointers(const OptionalFunctionTable& table, int index))() {
    switch (index) {
        case 0:
            return reinterpret_cast<void (*)()>(table.GlobalMemoryStatusEx);
        case 1:
            return reinterpret_cast<void (*)()>(table.GetComputerNameW);
        case 2:
            return reinterpret_cast<void (*)()>(table.GetUserNameW);
        case 3:
            return reinterpret_cast<void (*)()>(table.RegQueryValueExW);
        default:
            return reinterpret_cast<void (*)()>(table.GetVersionExW);
    }
}

// A system whose every function lives in its exporter alone, at an address
// of its own (never called).
char Functions[ExporterCount];
FARPROC ExportersOnly(const char* module, const char* name) {
    for (int i = 0; i < ExporterCount; ++i) {
        if (_stricmp(module, Exporters[i].Module) == 0 && std::strcmp(name, Exporters[i].Name) == 0)
            return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&Functions[i]));
    }
    return nullptr;
}

TEST(OptionalFunctions, EachIsLookedUpInTheDllThatExportsIt) {
    FindOptionalFunctions(ExportersOnly);
    for (int i = 0; i < ExporterCount; ++i) {
        SCOPED_TRACE(Exporters[i].Name);
        EXPECT_EQ(FoundPointers(OptionalFunctions(), i), reinterpret_cast<void (*)()>(&Functions[i]));
    }

    // And on this system, each pointer is the one its own DLL gives. The
    // library imports from both DLLs; this program need not, so it loads
    // them first.
    HMODULE exporters[ExporterCount];
    for (int i = 0; i < ExporterCount; ++i) exporters[i] = LoadLibraryA(Exporters[i].Module);
    FindOptionalFunctions();
    for (int i = 0; i < ExporterCount; ++i) {
        SCOPED_TRACE(Exporters[i].Name);
        const HMODULE exporter = exporters[i];
        ASSERT_NE(exporter, nullptr);
        const FARPROC own = GetProcAddress(exporter, Exporters[i].Name);
        ASSERT_NE(own, nullptr);
        EXPECT_EQ(FoundPointers(OptionalFunctions(), i), reinterpret_cast<void (*)()>(own));
    }
    for (HMODULE exporter : exporters) FreeLibrary(exporter);
}

// Unicode only pays where the ANSI code page is not the report's and the
// conversion into the report's exists.
TEST(ReadsTextsInUnicode, WhereTheAnsiCodePageIsAnotherAnd932IsInstalled) {
    static const struct {
        UINT AnsiCodePage;
        bool Cp932Installed;
        bool Unicode;
    } cases[] = {
        {1252, true, true}, {1251, true, true},   {936, true, true},
        {932, true, false}, {1252, false, false}, {932, false, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.AnsiCodePage << (row.Cp932Installed ? " with" : " without"));
        EXPECT_EQ(ReadsTextsInUnicode(row.AnsiCodePage, row.Cp932Installed), row.Unicode);
    }
}

// The decision made at start-up, for this prefix: Wine's code page 1252 with
// every code page installed, so the registry and the names come in Unicode.
TEST(OptionalFunctions, DecideForThisSystemsCodePages) {
    FindOptionalFunctions();
    ASSERT_EQ(GetACP(), 1252u);
    ASSERT_TRUE(IsValidCodePage(932));
    EXPECT_TRUE(OptionalFunctions().TextsInUnicode);
}

}  // namespace
}  // namespace velk
