#include "winenv/optional_functions.h"

#include "text/report_text.h"

namespace velk {

namespace {

// Zero until the lookup, which needs no constructor at load.
OptionalFunctionTable Found;

// A function of a module the library imports from anyway, so the module is
// loaded already and the lookup loads nothing; null when it lacks it.
template <typename Function>
Function FindFunction(const char* module, const char* name) {
    HMODULE loaded = ::GetModuleHandleA(module);
    if (loaded == nullptr) return nullptr;
    // GetProcAddress answers with a generic FARPROC; void (*)() is the one
    // step between unrelated function types that compilers take as meant.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(::GetProcAddress(loaded, name)));
}

}  // namespace

void FindOptionalFunctions() {
    Found.GlobalMemoryStatusEx = FindFunction<MemoryStatusExFunction>("KERNEL32.DLL", "GlobalMemoryStatusEx");
    Found.GetComputerNameW = FindFunction<WideNameFunction>("KERNEL32.DLL", "GetComputerNameW");
    Found.GetUserNameW = FindFunction<WideNameFunction>("ADVAPI32.DLL", "GetUserNameW");
    Found.RegQueryValueExW = FindFunction<RegQueryValueExWFunction>("ADVAPI32.DLL", "RegQueryValueExW");
    Found.TextsInUnicode = ReadsTextsInUnicode(::GetACP(), ::IsValidCodePage(ReportCodePage) != FALSE);
}

const OptionalFunctionTable& OptionalFunctions() { return Found; }

bool ReadsTextsInUnicode(UINT ansiCodePage, bool reportCodePageInstalled) {
    return ansiCodePage != ReportCodePage && reportCodePageInstalled;
}

}  // namespace velk
