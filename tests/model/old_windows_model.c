/* A model of the documented rules of Windows 95, 98, Me and NT 4.0, applied
   to the real images under Wine. model_launcher puts this DLL first among a
   program's imports, so its DllMain runs before any DLL of ours: it reads
   the rules of the system OLD_WINDOWS_MODEL names from the table
   OLD_WINDOWS_RULES, and rewrites the import address tables of every module
   of ours (the program and any DLL outside the Windows folder) so that each
   imported function with a rule reaches the rule's replacement. The
   replaced GetProcAddress answers the same way for functions looked up by
   name, and the replaced LoadLibrary rewrites the modules loaded later.
   What the model did goes to the file OLD_WINDOWS_LOG, one line each:
     import MODULE DLL!FUNCTION KIND    an import that a rule replaced
     refuse MODULE DLL!FUNCTION         an import the system does not have:
                                        it would not load the module at all
     lookup MODULE DLL!FUNCTION KIND    a function looked up by name (KIND
                                        is "none" where no rule applies)
     refused FUNCTION SIZE              a structure size the system refuses
     norule KIND DLL!FUNCTION           a rule this harness cannot apply
   Windows' own DLLs are left as they are: the rules are about what our
   images may ask of them. */
#include <windows.h>

/* After windows.h, whose types it uses. */
#include <commdlg.h>

/* Between unrelated function types through the one type that converts to
   any other. */
#define AS(type, function) ((type)(void (*)(void))(function))

#define RuleCount 256

typedef struct Rule {
    char Kind[12];
    char Dll[16];
    char Function[40];
    DWORD First;  /* stub: argument bytes; size/step/limit: the number */
    DWORD Second; /* stub: the result */
} Rule;

static Rule Rules[RuleCount];
static int RuleTotal;
static char Model[8];
static HANDLE Log = INVALID_HANDLE_VALUE;
static CRITICAL_SECTION LogLock;
static char WindowsFolder[MAX_PATH];
static BYTE* Thunks;
static DWORD ThunkBytes;

static FARPROC(WINAPI* RealGetProcAddress)(HMODULE, LPCSTR);
static HMODULE(WINAPI* RealLoadLibraryA)(LPCSTR);
static HMODULE(WINAPI* RealLoadLibraryExA)(LPCSTR, HANDLE, DWORD);

static void Note(const char* a, const char* b, const char* c, const char* d) {
    char line[512];
    DWORD written;
    if (Log == INVALID_HANDLE_VALUE) return;
    wsprintfA(line, "%s %s %s %s", a, b, c, d);
    lstrcatA(line, "\r\n");
    EnterCriticalSection(&LogLock);
    SetFilePointer(Log, 0, NULL, FILE_END);
    WriteFile(Log, line, (DWORD)lstrlenA(line), &written, NULL);
    LeaveCriticalSection(&LogLock);
}

static const char* BaseName(const char* path) {
    const char* name = path;
    for (; *path != 0; path++)
        if (*path == '\\' || *path == '/') name = path + 1;
    return name;
}

/* ---- the table ---------------------------------------------------------- */

/* Whether the systems column (95,98,me,nt4 separated by commas) names the
   model. */
static BOOL NamesModel(const char* systems) {
    const char* at = systems;
    const int length = lstrlenA(Model);
    while (*at != 0) {
        const char* end = at;
        while (*end != 0 && *end != ',') end++;
        if (end - at == length &&
            CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, at, length, Model, length) == 2)
            return TRUE;
        at = *end == ',' ? end + 1 : end;
    }
    return FALSE;
}

static char* NextField(char** at) {
    char* start;
    while (**at == ' ' || **at == '\t') (*at)++;
    start = *at;
    while (**at != 0 && **at != ' ' && **at != '\t') (*at)++;
    if (**at != 0) *(*at)++ = 0;
    return start;
}

static DWORD Number(const char* text) {
    DWORD value = 0;
    BOOL negative = *text == '-';
    if (negative) text++;
    for (; *text >= '0' && *text <= '9'; text++) value = value * 10 + (DWORD)(*text - '0');
    return negative ? (DWORD)0 - value : value;
}

/* One row: SYSTEMS KIND DLL FUNCTION [NUMBER [NUMBER]] SOURCE... */
static void TakeRow(char* line) {
    char* at = line;
    char* systems = NextField(&at);
    char* kind = NextField(&at);
    char* dll = NextField(&at);
    char* function = NextField(&at);
    Rule* rule;
    if (*systems == 0 || *systems == '#' || *function == 0 || !NamesModel(systems) || RuleTotal == RuleCount)
        return;
    rule = &Rules[RuleTotal++];
    lstrcpynA(rule->Kind, kind, sizeof rule->Kind);
    lstrcpynA(rule->Dll, dll, sizeof rule->Dll);
    lstrcpynA(rule->Function, function, sizeof rule->Function);
    if (lstrcmpA(kind, "stub") == 0) {
        rule->First = Number(NextField(&at));
        rule->Second = Number(NextField(&at));
    } else if (lstrcmpA(kind, "size") == 0 || lstrcmpA(kind, "step") == 0 || lstrcmpA(kind, "limit") == 0) {
        rule->First = Number(NextField(&at));
    }
}

static void ReadRules(const char* path) {
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    DWORD size, read = 0, i, start = 0;
    char* text;
    if (file == INVALID_HANDLE_VALUE) return;
    size = GetFileSize(file, NULL);
    text = (char*)HeapAlloc(GetProcessHeap(), 0, size + 1);
    ReadFile(file, text, size, &read, NULL);
    CloseHandle(file);
    text[read] = 0;
    for (i = 0; i <= read; i++) {
        if (text[i] == '\n' || text[i] == '\r' || text[i] == 0) {
            text[i] = 0;
            TakeRow(text + start);
            start = i + 1;
        }
    }
}

static const Rule* RuleFor(const char* dll, const char* function) {
    int i;
    for (i = 0; i < RuleTotal; i++)
        if (lstrcmpiA(Rules[i].Dll, dll) == 0 && lstrcmpA(Rules[i].Function, function) == 0) return &Rules[i];
    return NULL;
}

/* ---- stubs -------------------------------------------------------------- */

/* What Windows 95 exports for most Unicode functions: code that sets the
   last error to ERROR_CALL_NOT_IMPLEMENTED and returns the failure value,
   taking its arguments off the stack as a stdcall function does:
     push 120 / mov eax, SetLastError / call eax / mov eax, RESULT / ret N */
static FARPROC MakeStub(const Rule* rule) {
    BYTE* code;
    const FARPROC setLastError = RealGetProcAddress(GetModuleHandleA("KERNEL32.dll"), "SetLastError");
    if (Thunks == NULL) Thunks = (BYTE*)VirtualAlloc(NULL, 4096, MEM_COMMIT, PAGE_EXECUTE_READWRITE);
    if (Thunks == NULL || ThunkBytes + 20 > 4096) return NULL;
    code = Thunks + ThunkBytes;
    ThunkBytes += 20;
    code[0] = 0x68;
    *(DWORD*)(code + 1) = ERROR_CALL_NOT_IMPLEMENTED;
    code[5] = 0xB8;
    *(DWORD*)(code + 6) = (DWORD)(ULONG_PTR)(void*)setLastError;
    code[10] = 0xFF;
    code[11] = 0xD0;
    code[12] = 0xB8;
    *(DWORD*)(code + 13) = rule->Second;
    code[17] = 0xC2;
    *(WORD*)(code + 18) = (WORD)rule->First;
    return AS(FARPROC, code);
}

/* ---- functions whose rules need their arguments ------------------------- */

static const Rule* Limit(const char* function) {
    int i;
    for (i = 0; i < RuleTotal; i++)
        if (lstrcmpA(Rules[i].Function, function) == 0) return &Rules[i];
    return NULL;
}

/* A structure whose size field says more than the system knows. */
static BOOL TooLarge(const char* function, DWORD size) {
    const Rule* rule = Limit(function);
    char said[16];
    if (rule == NULL || size <= rule->First) return FALSE;
    wsprintfA(said, "%lu", size);
    Note("refused", function, said, "");
    return TRUE;
}

/* The standard dialogs tell a refused size through CommDlgExtendedError. */
static DWORD DialogError;
static BOOL DialogRefused;
static DWORD(WINAPI* RealCommDlgExtendedError)(void);
static DWORD WINAPI ModelCommDlgExtendedError(void) {
    return DialogRefused ? DialogError : RealCommDlgExtendedError();
}

#define DIALOG_HOOK(name, type)                               \
    static BOOL(WINAPI* Real##name)(type*);                   \
    static BOOL WINAPI Model##name(type* dialog) {            \
        DialogRefused = TooLarge(#name, dialog->lStructSize); \
        if (DialogRefused) {                                  \
            DialogError = CDERR_STRUCTSIZE;                   \
            return FALSE;                                     \
        }                                                     \
        return Real##name(dialog);                            \
    }
DIALOG_HOOK(GetSaveFileNameA, OPENFILENAMEA)
DIALOG_HOOK(GetSaveFileNameW, OPENFILENAMEW)
DIALOG_HOOK(GetOpenFileNameA, OPENFILENAMEA)
DIALOG_HOOK(GetOpenFileNameW, OPENFILENAMEW)

#define VERSION_HOOK(name, type)                          \
    static BOOL(WINAPI* Real##name)(type*);               \
    static BOOL WINAPI Model##name(type* info) {          \
        if (TooLarge(#name, info->dwOSVersionInfoSize)) { \
            SetLastError(ERROR_INSUFFICIENT_BUFFER);      \
            return FALSE;                                 \
        }                                                 \
        return Real##name(info);                          \
    }
VERSION_HOOK(GetVersionExA, OSVERSIONINFOA)
VERSION_HOOK(GetVersionExW, OSVERSIONINFOW)

/* Only the non-client metrics carry a size of their own among the actions. */
#define PARAMETERS_HOOK(name)                                                                           \
    static BOOL(WINAPI* Real##name)(UINT, UINT, PVOID, UINT);                                           \
    static BOOL WINAPI Model##name(UINT action, UINT parameter, PVOID data, UINT flags) {               \
        if ((action == SPI_GETNONCLIENTMETRICS || action == SPI_SETNONCLIENTMETRICS) && data != NULL && \
            TooLarge(#name, *(const UINT*)data))                                                        \
            return FALSE;                                                                               \
        return Real##name(action, parameter, data, flags);                                              \
    }
PARAMETERS_HOOK(SystemParametersInfoA)
PARAMETERS_HOOK(SystemParametersInfoW)

#define MENU_HOOK(name, type)                                                            \
    static BOOL(WINAPI* Real##name)(HMENU, UINT, BOOL, type*);                           \
    static BOOL WINAPI Model##name(HMENU menu, UINT item, BOOL byPosition, type* info) { \
        if (TooLarge(#name, info->cbSize)) {                                             \
            SetLastError(ERROR_INVALID_PARAMETER);                                       \
            return FALSE;                                                                \
        }                                                                                \
        return Real##name(menu, item, byPosition, info);                                 \
    }
MENU_HOOK(GetMenuItemInfoA, MENUITEMINFOA)
MENU_HOOK(GetMenuItemInfoW, MENUITEMINFOW)
MENU_HOOK(SetMenuItemInfoA, MENUITEMINFOA)
MENU_HOOK(SetMenuItemInfoW, MENUITEMINFOW)
MENU_HOOK(InsertMenuItemA, MENUITEMINFOA)
MENU_HOOK(InsertMenuItemW, MENUITEMINFOW)

/* The system timer's steps. The step is found once: the clock's loops call
   this between their readings, and a slow replacement would change what
   they measure. */
static DWORD(WINAPI* RealGetTickCount)(void);
static DWORD TickStep;
static DWORD WINAPI ModelGetTickCount(void) {
    const DWORD now = RealGetTickCount();
    if (TickStep == 0) {
        const Rule* rule = Limit("GetTickCount");
        TickStep = rule != NULL && rule->First > 1 ? rule->First : 1;
    }
    return now - now % TickStep;
}

/* An edit control of the 95 line holds at most the rule's number of bytes;
   a longer text is not set. */
static BOOL(WINAPI* RealSetWindowTextA)(HWND, LPCSTR);
static BOOL WINAPI ModelSetWindowTextA(HWND window, LPCSTR text) {
    char className[16];
    const Rule* rule = Limit("SetWindowTextA");
    if (rule != NULL && text != NULL && GetClassNameA(window, className, sizeof className) != 0 &&
        lstrcmpiA(className, "Edit") == 0 && (DWORD)lstrlenA(text) > rule->First) {
        char said[16];
        wsprintfA(said, "%d", lstrlenA(text));
        Note("refused", "SetWindowTextA", said, "");
        return FALSE;
    }
    return RealSetWindowTextA(window, text);
}

typedef struct Hook {
    const char* Function;
    FARPROC Replacement;
    FARPROC* Real;
} Hook;

#define HOOK(name) \
    { #name, AS(FARPROC, Model##name), (FARPROC*)&Real##name }
static const Hook Hooks[] = {
    HOOK(GetSaveFileNameA), HOOK(GetSaveFileNameW), HOOK(GetOpenFileNameA),      HOOK(GetOpenFileNameW),
    HOOK(GetVersionExA),    HOOK(GetVersionExW),    HOOK(SystemParametersInfoA), HOOK(SystemParametersInfoW),
    HOOK(GetMenuItemInfoA), HOOK(GetMenuItemInfoW), HOOK(SetMenuItemInfoA),      HOOK(SetMenuItemInfoW),
    HOOK(InsertMenuItemA),  HOOK(InsertMenuItemW),  HOOK(GetTickCount),          HOOK(SetWindowTextA),
};

/* What a call of DLL!FUNCTION reaches under the model, given the real
   function; the real one where no rule changes it, NULL where the system
   lacks it. */
static FARPROC Replace(const char* module, const char* dll, const char* function, FARPROC real,
                       const char* how) {
    const Rule* rule = RuleFor(dll, function);
    unsigned i;
    char what[96];
    wsprintfA(what, "%s!%s", dll, function);
    if (rule == NULL) {
        if (lstrcmpA(how, "lookup") == 0) Note(how, module, what, "none");
        return real;
    }
    if (lstrcmpA(rule->Kind, "missing") == 0) {
        Note(lstrcmpA(how, "lookup") == 0 ? "lookup" : "refuse", module, what, "missing");
        return NULL;
    }
    Note(how, module, what, rule->Kind);
    if (lstrcmpA(rule->Kind, "native") == 0) return real;
    if (lstrcmpA(rule->Kind, "stub") == 0) return MakeStub(rule);
    for (i = 0; i < sizeof Hooks / sizeof Hooks[0]; i++) {
        if (lstrcmpA(Hooks[i].Function, function) == 0) {
            *Hooks[i].Real = real;
            return Hooks[i].Replacement;
        }
    }
    Note("norule", rule->Kind, what, "");
    return real;
}

/* ---- the modules -------------------------------------------------------- */

static BOOL IsOurs(HMODULE module) {
    char path[MAX_PATH];
    const int folder = lstrlenA(WindowsFolder);
    if (module == NULL || module == GetModuleHandleA("old_windows_model.dll")) return FALSE;
    if (GetModuleFileNameA(module, path, MAX_PATH) == 0) return FALSE;
    return CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, path, folder, WindowsFolder, folder) != 2;
}

static FARPROC WINAPI ModelGetProcAddress(HMODULE module, LPCSTR name);
static HMODULE WINAPI ModelLoadLibraryA(LPCSTR name);
static HMODULE WINAPI ModelLoadLibraryExA(LPCSTR name, HANDLE file, DWORD flags);

static HMODULE Rewritten[16];
static int RewrittenCount;

static void WriteSlot(FARPROC* slot, FARPROC value) {
    DWORD protection;
    VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection);
    *slot = value;
    VirtualProtect(slot, sizeof *slot, protection, &protection);
}

static void RewriteImports(HMODULE module) {
    BYTE* base = (BYTE*)module;
    const IMAGE_NT_HEADERS* nt = (const IMAGE_NT_HEADERS*)(base + ((const IMAGE_DOS_HEADER*)base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY* directory = &nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    const IMAGE_IMPORT_DESCRIPTOR* descriptor;
    char path[MAX_PATH];
    const char* moduleName;
    int i;
    for (i = 0; i < RewrittenCount; i++)
        if (Rewritten[i] == module) return;
    if (RewrittenCount < 16) Rewritten[RewrittenCount++] = module;
    GetModuleFileNameA(module, path, MAX_PATH);
    moduleName = BaseName(path);
    if (directory->VirtualAddress == 0) return;
    for (descriptor = (const IMAGE_IMPORT_DESCRIPTOR*)(base + directory->VirtualAddress);
         descriptor->Name != 0; descriptor++) {
        const char* dll = (const char*)(base + descriptor->Name);
        const IMAGE_THUNK_DATA* names =
            (const IMAGE_THUNK_DATA*)(base + (descriptor->OriginalFirstThunk ? descriptor->OriginalFirstThunk
                                                                             : descriptor->FirstThunk));
        FARPROC* slots = (FARPROC*)(base + descriptor->FirstThunk);
        if (lstrcmpiA(BaseName(dll), "old_windows_model.dll") == 0) continue;
        for (; names->u1.AddressOfData != 0; names++, slots++) {
            const char* function;
            FARPROC replacement;
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            function = (const char*)((const IMAGE_IMPORT_BY_NAME*)(base + names->u1.AddressOfData))->Name;
            if (lstrcmpA(function, "GetProcAddress") == 0) {
                WriteSlot(slots, AS(FARPROC, ModelGetProcAddress));
                continue;
            }
            if (lstrcmpA(function, "LoadLibraryA") == 0) {
                WriteSlot(slots, AS(FARPROC, ModelLoadLibraryA));
                continue;
            }
            if (lstrcmpA(function, "LoadLibraryExA") == 0) {
                WriteSlot(slots, AS(FARPROC, ModelLoadLibraryExA));
                continue;
            }
            if (lstrcmpA(function, "CommDlgExtendedError") == 0) {
                WriteSlot(slots, AS(FARPROC, ModelCommDlgExtendedError));
                continue;
            }
            replacement = Replace(moduleName, dll, function, *slots, "import");
            /* A missing import keeps its slot: the log says the system would
               not have loaded the module, which fails the run. */
            if (replacement != NULL && replacement != *slots) WriteSlot(slots, replacement);
        }
    }
}

/* Every module of ours in the process. */
static void RewriteAll(void) {
    MEMORY_BASIC_INFORMATION region;
    BYTE* at = NULL;
    while (VirtualQuery(at, &region, sizeof region) == sizeof region) {
        if (region.Type == MEM_IMAGE && region.AllocationBase == region.BaseAddress &&
            IsOurs((HMODULE)region.AllocationBase))
            RewriteImports((HMODULE)region.AllocationBase);
        at = (BYTE*)region.BaseAddress + region.RegionSize;
        if ((ULONG_PTR)at < (ULONG_PTR)region.BaseAddress) break;
    }
}

static FARPROC WINAPI ModelGetProcAddress(HMODULE module, LPCSTR name) {
    char path[MAX_PATH];
    char caller[MAX_PATH] = "?";
    HMODULE from = NULL;
    const FARPROC real = RealGetProcAddress(module, name);
    if (HIWORD((ULONG_PTR)name) == 0 || IsOurs(module) || GetModuleFileNameA(module, path, MAX_PATH) == 0)
        return real;
    if (GetModuleHandleExA(
            GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
            (LPCSTR)__builtin_return_address(0), &from))
        GetModuleFileNameA(from, caller, MAX_PATH);
    if (real == NULL) return NULL;
    {
        const FARPROC answer = Replace(BaseName(caller), BaseName(path), name, real, "lookup");
        if (answer == NULL) SetLastError(ERROR_PROC_NOT_FOUND);
        return answer;
    }
}

static HMODULE WINAPI ModelLoadLibraryA(LPCSTR name) {
    const HMODULE module = RealLoadLibraryA(name);
    if (IsOurs(module)) RewriteImports(module);
    return module;
}
static HMODULE WINAPI ModelLoadLibraryExA(LPCSTR name, HANDLE file, DWORD flags) {
    const HMODULE module = RealLoadLibraryExA(name, file, flags);
    if ((flags & (LOAD_LIBRARY_AS_DATAFILE | DONT_RESOLVE_DLL_REFERENCES)) == 0 && IsOurs(module))
        RewriteImports(module);
    return module;
}

/* The one import the launcher gives the program from this DLL. */
__declspec(dllexport) void ModelAttached(void) {}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    char path[MAX_PATH];
    HMODULE kernel = GetModuleHandleA("KERNEL32.dll");
    (void)instance;
    (void)reserved;
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    RealGetProcAddress = GetProcAddress;
    RealLoadLibraryA = AS(HMODULE(WINAPI*)(LPCSTR), RealGetProcAddress(kernel, "LoadLibraryA"));
    RealLoadLibraryExA =
        AS(HMODULE(WINAPI*)(LPCSTR, HANDLE, DWORD), RealGetProcAddress(kernel, "LoadLibraryExA"));
    RealCommDlgExtendedError = CommDlgExtendedError;
    InitializeCriticalSection(&LogLock);
    GetWindowsDirectoryA(WindowsFolder, MAX_PATH);
    lstrcatA(WindowsFolder, "\\");
    if (GetEnvironmentVariableA("OLD_WINDOWS_MODEL", Model, sizeof Model) == 0) return TRUE;
    if (GetEnvironmentVariableA("OLD_WINDOWS_LOG", path, MAX_PATH) != 0)
        Log = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_ALWAYS, 0,
                          NULL);
    if (GetEnvironmentVariableA("OLD_WINDOWS_RULES", path, MAX_PATH) != 0) ReadRules(path);
    {
        char count[16];
        wsprintfA(count, "%d", RuleTotal);
        Note("model", Model, "rules", count);
    }
    RewriteAll();
    return TRUE;
}
