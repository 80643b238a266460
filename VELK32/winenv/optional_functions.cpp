#include "winenv/optional_functions.h"

#include "velk32.h"

namespace velk {

namespace {

// Zero until the lookup, which needs no constructor at load.
OptionalFunctionTable Found;

// GetProcAddress answers with a generic FARPROC; void (*)() is the one step
// between unrelated function types that compilers take as meant.
template <typename Function>
Function AsFunction(FARPROC found) {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(found));
}

bool RealTextsInUnicode() { return Found.TextsInUnicode; }

constexpr TextReadingPlatform RealTextReading = {RealTextsInUnicode};

}  // namespace

PlatformSeam<TextReadingPlatform> TextReadingPlatformSeam(RealTextReading);

// A module the library imports from anyway, so it is loaded already and the
// lookup loads nothing.
FARPROC FindInLoadedModule(const char* module, const char* name) {
    HMODULE loaded = ::GetModuleHandleA(module);
    if (loaded == nullptr) return nullptr;
    return ::GetProcAddress(loaded, name);
}

void FindOptionalFunctions(FunctionLookup lookup) {
    Found.GlobalMemoryStatusEx =
        AsFunction<MemoryStatusExFunction>(lookup("KERNEL32.DLL", "GlobalMemoryStatusEx"));
    Found.GetComputerNameW = AsFunction<WideNameFunction>(lookup("KERNEL32.DLL", "GetComputerNameW"));
    Found.GetUserNameW = AsFunction<WideNameFunction>(lookup("ADVAPI32.DLL", "GetUserNameW"));
    Found.RegQueryValueExW = AsFunction<RegQueryValueExWFunction>(lookup("ADVAPI32.DLL", "RegQueryValueExW"));
    Found.GetVersionExW = AsFunction<GetVersionExWFunction>(lookup("KERNEL32.DLL", "GetVersionExW"));
    Found.TextsInUnicode = ReadsTextsInUnicode(::GetACP(), ::IsValidCodePage(VELK32_CODE_PAGE) != FALSE);
}

const OptionalFunctionTable& OptionalFunctions() { return Found; }

bool ReadsTextsInUnicode(UINT ansiCodePage, bool reportCodePageInstalled) {
    return ansiCodePage != VELK32_CODE_PAGE && reportCodePageInstalled;
}

bool TextsReadInUnicode() { return TextReadingPlatformSeam.Current().TextsInUnicode(); }

}  // namespace velk
