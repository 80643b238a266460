// The functions of Windows that the library uses where the system has them
// and does without elsewhere: the 64-bit memory status, the Unicode names
// the Unicode registry read and the Unicode version record. Windows 95 lacks them or has only stubs
// that fail, so they are never imported. They are looked up once, when the
// library is loaded: the loader lock is held then anyway, while a lookup
// during a report would wait for it, and a report made in a DllMain would
// wait for good. Beside them, and as once, whether texts from Windows are
// read in Unicode at all: the system's code pages do not change while a
// process runs.
#pragma once

#include <windows.h>

#include <cstdint>

#include "text/platform_seam.h"

namespace velk {

// The record that GlobalMemoryStatusEx fills, declared here: the Windows 4.0
// headers the library is built against need not know it.
struct MemoryStatus64 {
    DWORD dwLength;  // set to 64 before the call
    DWORD dwMemoryLoad;
    std::uint64_t ullTotalPhys;
    std::uint64_t ullAvailPhys;
    std::uint64_t ullTotalPageFile;
    std::uint64_t ullAvailPageFile;
    std::uint64_t ullTotalVirtual;
    std::uint64_t ullAvailVirtual;
    std::uint64_t ullAvailExtendedVirtual;
};
static_assert(sizeof(MemoryStatus64) == 64, "the layout of GlobalMemoryStatusEx's record");

using MemoryStatusExFunction = BOOL(WINAPI*)(MemoryStatus64* status);
// GetComputerNameW and GetUserNameW.
using WideNameFunction = BOOL(WINAPI*)(LPWSTR buffer, LPDWORD size);
using RegQueryValueExWFunction = LONG(WINAPI*)(HKEY key, LPCWSTR valueName, LPDWORD reserved, LPDWORD type,
                                               LPBYTE data, LPDWORD size);
using GetVersionExWFunction = BOOL(WINAPI*)(LPOSVERSIONINFOW info);

// Each null where the system lacks it.
struct OptionalFunctionTable {
    MemoryStatusExFunction GlobalMemoryStatusEx;
    WideNameFunction GetComputerNameW;
    WideNameFunction GetUserNameW;
    RegQueryValueExWFunction RegQueryValueExW;
    GetVersionExWFunction GetVersionExW;  // for the service pack text
    // ReadsTextsInUnicode for this system's ANSI code page and code page
    // 932; the registry's texts and the names read the Unicode calls above
    // only where it holds.
    bool TextsInUnicode;
};

// What a lookup asks of the system: the address of a function of a module
// that is loaded already, or null. The library asks GetModuleHandleA and
// GetProcAddress; a test hands in a system of its own.
using FunctionLookup = FARPROC (*)(const char* module, const char* name);
FARPROC FindInLoadedModule(const char* module, const char* name);

// Looks each up in the DLL that exports it on every Windows that has it; a
// DLL that only forwards it will not do (Wine's KERNEL32 forwards
// RegQueryValueExW, Windows 2000's and XP's has none), and decides
// TextsInUnicode. Run by the library's load notification before anything
// else, and by the main function of a program that links the core directly.
void FindOptionalFunctions(FunctionLookup lookup = FindInLoadedModule);

// What FindOptionalFunctions found; all null before it ran.
const OptionalFunctionTable& OptionalFunctions();

// Texts from Windows are read in Unicode and converted to the report's code
// page where the ANSI code page is another and code page 932 is installed;
// elsewhere the ANSI texts are already in the report's code page, or no
// conversion into it exists.
bool ReadsTextsInUnicode(UINT ansiCodePage, bool reportCodePageInstalled);

// The decision made at load as every reader of Windows' texts asks it (the
// registry wrapper, the name probe): one slot, so that a test giving the
// library another system's code pages gives them to every reader at once.
struct TextReadingPlatform {
    bool (*TextsInUnicode)();
};

extern PlatformSeam<TextReadingPlatform> TextReadingPlatformSeam;

// What the slot in use answers.
bool TextsReadInUnicode();

}  // namespace velk
