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
     refused FUNCTION SIZE              a structure size the system refuses,
                                        which fails the run
     probed FUNCTION SIZE               a size refused that the row names as
                                        the documented way to ask whether
                                        the system knows the structure
     norule KIND DLL!FUNCTION           a rule this harness cannot apply
   OLD_WINDOWS_VARIANT, where set, names a variant of the system (vga,
   western): rows for it serve it alone and come before the system's own.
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
    char Name[48];  /* value, key: the key's last names; csd: the text; fileversion: the file */
    char Value[24]; /* value: the value's name */
    char Data[48];  /* value: the text it holds, "-" for none */
    DWORD First;    /* stub: argument bytes; others: the first number */
    DWORD Second;   /* stub: the result; others: the second number */
    BOOL OfVariant;
} Rule;

static Rule Rules[RuleCount];
static int RuleTotal;
static char Model[8];
static char Variant[16];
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

/* Whether the systems column (95,98,me,nt4 separated by commas, after
   "VARIANT:" for the rows of a variant) names the model. */
static BOOL NamesModel(const char* systems, BOOL* ofVariant) {
    const int length = lstrlenA(Model);
    const char* at = systems;
    const char* colon = systems;
    while (*colon != 0 && *colon != ':') colon++;
    *ofVariant = *colon == ':';
    if (*ofVariant) {
        const int named = (int)(colon - systems);
        if (named != lstrlenA(Variant) || Variant[0] == 0 ||
            CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, systems, named, Variant, named) != 2)
            return FALSE;
        at = colon + 1;
    }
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

/* A name or text of a row, where an underscore stands for a blank. */
static void TakeText(char* into, int size, const char* field) {
    int i;
    lstrcpynA(into, field, size);
    for (i = 0; into[i] != 0; i++)
        if (into[i] == '_') into[i] = ' ';
}

/* One row: SYSTEMS KIND DLL FUNCTION [NUMBERS or NAMES] SOURCE... */
static void TakeRow(char* line) {
    char* at = line;
    char* systems = NextField(&at);
    char* kind = NextField(&at);
    char* dll = NextField(&at);
    char* function = NextField(&at);
    BOOL ofVariant = FALSE;
    Rule* rule;
    if (*systems == 0 || *systems == '#' || *function == 0 || !NamesModel(systems, &ofVariant) ||
        RuleTotal == RuleCount)
        return;
    rule = &Rules[RuleTotal++];
    rule->OfVariant = ofVariant;
    lstrcpynA(rule->Kind, kind, sizeof rule->Kind);
    lstrcpynA(rule->Dll, dll, sizeof rule->Dll);
    lstrcpynA(rule->Function, function, sizeof rule->Function);
    if (lstrcmpA(kind, "value") == 0) {
        TakeText(rule->Name, sizeof rule->Name, NextField(&at));
        TakeText(rule->Value, sizeof rule->Value, NextField(&at));
        TakeText(rule->Data, sizeof rule->Data, NextField(&at));
    } else if (lstrcmpA(kind, "key") == 0 || lstrcmpA(kind, "csd") == 0) {
        TakeText(rule->Name, sizeof rule->Name, NextField(&at));
    } else if (lstrcmpA(kind, "fileversion") == 0) {
        TakeText(rule->Name, sizeof rule->Name, NextField(&at));
        rule->First = Number(NextField(&at));
        rule->Second = Number(NextField(&at));
    } else if (lstrcmpA(kind, "native") != 0 && lstrcmpA(kind, "missing") != 0 &&
               lstrcmpA(kind, "present") != 0) {
        /* The kinds of one or two numbers; a second that a row leaves out
           reads as 0, the source's first word being no number. */
        char* second;
        rule->First = Number(NextField(&at));
        second = NextField(&at);
        rule->Second = (*second >= '0' && *second <= '9') || *second == '-' ? Number(second) : 0;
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

/* The row of DLL!FUNCTION, those of the variant first; with KIND, the row
   of that kind alone. */
static const Rule* RuleOf(const char* dll, const char* function, const char* kind) {
    int pass, i;
    for (pass = 0; pass < 2; pass++)
        for (i = 0; i < RuleTotal; i++)
            if (Rules[i].OfVariant == (pass == 0) && (dll == NULL || lstrcmpiA(Rules[i].Dll, dll) == 0) &&
                lstrcmpA(Rules[i].Function, function) == 0 &&
                (kind == NULL || lstrcmpA(Rules[i].Kind, kind) == 0))
                return &Rules[i];
    return NULL;
}
static const Rule* RuleFor(const char* dll, const char* function) { return RuleOf(dll, function, NULL); }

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

/* A structure whose size field says more than the system knows. A size
   that the row names as the documented way to ask (OSVERSIONINFOEX, whose
   refusal tells an older system) is noted as a probe; any other fails the
   run. */
static BOOL TooLarge(const char* function, DWORD size) {
    const Rule* rule = RuleOf(NULL, function, "size");
    char said[16];
    if (rule == NULL || size <= rule->First) return FALSE;
    wsprintfA(said, "%lu", size);
    Note(size == rule->Second ? "probed" : "refused", function, said, "");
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

/* The version record as the system fills it: NT 4.0 before Service Pack 6
   names its own service pack. */
static void SetServicePack(OSVERSIONINFOA* info, const char* text) {
    lstrcpynA(info->szCSDVersion, text, 128);
}
static void SetServicePackW(OSVERSIONINFOW* info, const char* text) {
    MultiByteToWideChar(CP_ACP, 0, text, -1, info->szCSDVersion, 128);
}
#define VERSION_HOOK(name, type, setServicePack)          \
    static BOOL(WINAPI* Real##name)(type*);               \
    static BOOL WINAPI Model##name(type* info) {          \
        const Rule* csd = RuleOf(NULL, #name, "csd");     \
        if (TooLarge(#name, info->dwOSVersionInfoSize)) { \
            SetLastError(ERROR_INSUFFICIENT_BUFFER);      \
            return FALSE;                                 \
        }                                                 \
        if (!Real##name(info)) return FALSE;              \
        if (csd != NULL) setServicePack(info, csd->Name); \
        return TRUE;                                      \
    }
VERSION_HOOK(GetVersionExA, OSVERSIONINFOA, SetServicePack)
VERSION_HOOK(GetVersionExW, OSVERSIONINFOW, SetServicePackW)

/* Only the non-client metrics carry a size of their own among the actions;
   an action later than the system fails. */
#define PARAMETERS_HOOK(name)                                                                           \
    static BOOL(WINAPI* Real##name)(UINT, UINT, PVOID, UINT);                                           \
    static BOOL WINAPI Model##name(UINT action, UINT parameter, PVOID data, UINT flags) {               \
        const Rule* later = RuleOf(NULL, #name, "actions");                                             \
        if ((action == SPI_GETNONCLIENTMETRICS || action == SPI_SETNONCLIENTMETRICS) && data != NULL && \
            TooLarge(#name, *(const UINT*)data))                                                        \
            return FALSE;                                                                               \
        if (later != NULL && action >= later->First) {                                                  \
            SetLastError(ERROR_INVALID_PARAMETER);                                                      \
            return FALSE;                                                                               \
        }                                                                                               \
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
        const Rule* rule = RuleOf(NULL, "GetTickCount", "step");
        TickStep = rule != NULL && rule->First > 1 ? rule->First : 1;
    }
    return now - now % TickStep;
}

/* An edit control of the 95 line holds at most the rule's number of bytes;
   a longer text is not set. */
static BOOL(WINAPI* RealSetWindowTextA)(HWND, LPCSTR);
static BOOL WINAPI ModelSetWindowTextA(HWND window, LPCSTR text) {
    char className[16];
    const Rule* rule = RuleOf(NULL, "SetWindowTextA", "limit");
    if (rule != NULL && text != NULL && GetClassNameA(window, className, sizeof className) != 0 &&
        lstrcmpiA(className, "Edit") == 0 && (DWORD)lstrlenA(text) > rule->First) {
        char said[16];
        wsprintfA(said, "%d", lstrlenA(text));
        Note("refused", "SetWindowTextA", said, "");
        return FALSE;
    }
    return RealSetWindowTextA(window, text);
}

/* GetSystemInfo on the 95 line: "Windows 95/98/Me: wProcessorLevel and
   wProcessorRevision are not used" (0), and one processor. */
static void(WINAPI* RealGetSystemInfo)(LPSYSTEM_INFO);
static void WINAPI ModelGetSystemInfo(LPSYSTEM_INFO info) {
    const Rule* rule = RuleOf(NULL, "GetSystemInfo", "system");
    RealGetSystemInfo(info);
    if (rule == NULL) return;
    info->dwNumberOfProcessors = rule->First;
    info->dwActiveProcessorMask = ((DWORD_PTR)1 << rule->First) - 1;
    info->wProcessorLevel = (WORD)rule->Second;
    info->wProcessorRevision = (WORD)rule->Second;
}

/* The performance counter of the 95 line runs at the rule's frequency (the
   8254 timer's 1,193,182 Hz); the counter is the real one rescaled, so that
   the time it measures stays the time that passed. */
static BOOL(WINAPI* RealQueryPerformanceFrequency)(LARGE_INTEGER*);
static BOOL(WINAPI* RealQueryPerformanceCounter)(LARGE_INTEGER*);
static BOOL WINAPI ModelQueryPerformanceFrequency(LARGE_INTEGER* frequency) {
    const Rule* rule = RuleOf(NULL, "QueryPerformanceFrequency", "frequency");
    if (!RealQueryPerformanceFrequency(frequency)) return FALSE;
    if (rule != NULL) frequency->QuadPart = rule->First;
    return TRUE;
}
static BOOL WINAPI ModelQueryPerformanceCounter(LARGE_INTEGER* count) {
    const Rule* rule = RuleOf(NULL, "QueryPerformanceCounter", "frequency");
    LARGE_INTEGER real;
    if (!RealQueryPerformanceCounter(count)) return FALSE;
    if (rule == NULL || RealQueryPerformanceFrequency == NULL || !RealQueryPerformanceFrequency(&real) ||
        real.QuadPart <= 0)
        return TRUE;
    /* Whole seconds and the rest apart, so that nothing overflows. */
    count->QuadPart = count->QuadPart / real.QuadPart * (LONGLONG)rule->First +
                      count->QuadPart % real.QuadPart * (LONGLONG)rule->First / real.QuadPart;
    return TRUE;
}

/* A display mode of the rule's bits and planes: the 16-colour VGA mode has
   one bit in each of four planes. */
static int(WINAPI* RealGetDeviceCaps)(HDC, int);
static int WINAPI ModelGetDeviceCaps(HDC dc, int index) {
    const Rule* rule = RuleOf(NULL, "GetDeviceCaps", "caps");
    if (rule != NULL && GetDeviceCaps(dc, TECHNOLOGY) == DT_RASDISPLAY) {
        if (index == BITSPIXEL) return (int)rule->First;
        if (index == PLANES) return (int)rule->Second;
        if (index == NUMCOLORS) return 1 << (rule->First * rule->Second);
    }
    return RealGetDeviceCaps(dc, index);
}

/* An index later than the system answers 0. */
static int(WINAPI* RealGetSystemMetrics)(int);
static int WINAPI ModelGetSystemMetrics(int index) {
    const Rule* rule = RuleOf(NULL, "GetSystemMetrics", "metrics");
    if (rule != NULL && (DWORD)index >= rule->First) return 0;
    return RealGetSystemMetrics(index);
}

/* A system without the code page: it is not valid, and no conversion with
   it is made. */
static BOOL Lacks(const char* function, UINT codePage) {
    const Rule* rule = RuleOf(NULL, function, "codepage");
    if (rule == NULL || codePage != rule->First) return FALSE;
    SetLastError(ERROR_INVALID_PARAMETER);
    return TRUE;
}
static BOOL(WINAPI* RealIsValidCodePage)(UINT);
static BOOL WINAPI ModelIsValidCodePage(UINT codePage) {
    return Lacks("IsValidCodePage", codePage) ? FALSE : RealIsValidCodePage(codePage);
}
static int(WINAPI* RealMultiByteToWideChar)(UINT, DWORD, LPCSTR, int, LPWSTR, int);
static int WINAPI ModelMultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int length, LPWSTR wide,
                                           int units) {
    if (Lacks("MultiByteToWideChar", codePage)) return 0;
    return RealMultiByteToWideChar(codePage, flags, text, length, wide, units);
}
static int(WINAPI* RealWideCharToMultiByte)(UINT, DWORD, LPCWSTR, int, LPSTR, int, LPCSTR, LPBOOL);
static int WINAPI ModelWideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int units, LPSTR text,
                                           int length, LPCSTR fallback, LPBOOL used) {
    if (Lacks("WideCharToMultiByte", codePage)) return 0;
    return RealWideCharToMultiByte(codePage, flags, wide, units, text, length, fallback, used);
}

/* The edit control of the 95 line counts bytes of the ANSI code page where
   Wine's counts characters: the positions of EM_GETSEL, EM_SETSEL,
   EM_LINEINDEX and EM_LINELENGTH are converted between the two. */
static BOOL IsEdit(HWND window) {
    char className[16];
    return GetClassNameA(window, className, sizeof className) != 0 && lstrcmpiA(className, "Edit") == 0;
}
static WCHAR* EditText(HWND window, int* units) {
    const int length = GetWindowTextLengthW(window);
    WCHAR* text = (WCHAR*)HeapAlloc(GetProcessHeap(), 0, ((DWORD)length + 1) * sizeof(WCHAR));
    *units = text != NULL ? GetWindowTextW(window, text, length + 1) : 0;
    return text;
}
static DWORD BytesOf(const WCHAR* text, int units, DWORD characters) {
    if (characters > (DWORD)units) characters = (DWORD)units;
    return characters == 0
               ? 0
               : (DWORD)WideCharToMultiByte(CP_ACP, 0, text, (int)characters, NULL, 0, NULL, NULL);
}
static DWORD CharactersOf(const WCHAR* text, int units, DWORD bytes) {
    DWORD characters = 0, counted = 0;
    if (bytes == (DWORD)-1) return bytes;
    while (characters < (DWORD)units && counted < bytes) {
        counted += (DWORD)WideCharToMultiByte(CP_ACP, 0, text + characters, 1, NULL, 0, NULL, NULL);
        characters++;
    }
    return characters;
}
static LRESULT(WINAPI* RealSendMessageA)(HWND, UINT, WPARAM, LPARAM);
static LRESULT WINAPI ModelSendMessageA(HWND window, UINT message, WPARAM first, LPARAM second) {
    int units = 0;
    WCHAR* text;
    LRESULT result;
    if ((message != EM_GETSEL && message != EM_SETSEL && message != EM_LINEINDEX &&
         message != EM_LINELENGTH) ||
        RuleOf(NULL, "SendMessageA", "editbytes") == NULL || !IsEdit(window))
        return RealSendMessageA(window, message, first, second);
    text = EditText(window, &units);
    if (text == NULL) return RealSendMessageA(window, message, first, second);
    if (message == EM_GETSEL) {
        DWORD start = 0, end = 0;
        RealSendMessageA(window, EM_GETSEL, (WPARAM)&start, (LPARAM)&end);
        start = BytesOf(text, units, start);
        end = BytesOf(text, units, end);
        if (first != 0) *(DWORD*)first = start;
        if (second != 0) *(DWORD*)second = end;
        result = MAKELRESULT(start > 0xFFFF ? 0xFFFF : start, end > 0xFFFF ? 0xFFFF : end);
    } else if (message == EM_SETSEL) {
        result = RealSendMessageA(window, EM_SETSEL, (WPARAM)CharactersOf(text, units, (DWORD)first),
                                  (LPARAM)CharactersOf(text, units, (DWORD)second));
    } else if (message == EM_LINEINDEX) {
        result = RealSendMessageA(window, message, first, second);
        if (result >= 0) result = (LRESULT)BytesOf(text, units, (DWORD)result);
    } else {
        /* EM_LINELENGTH: of the line that holds the position given. */
        const DWORD at = first == (WPARAM)-1 ? (DWORD)-1 : CharactersOf(text, units, (DWORD)first);
        const LRESULT lineStart = RealSendMessageA(
            window, EM_LINEINDEX, (WPARAM)RealSendMessageA(window, EM_LINEFROMCHAR, at, 0), 0);
        result = RealSendMessageA(window, message, at, second);
        if (lineStart >= 0 && result >= 0)
            result = (LRESULT)(BytesOf(text, units, (DWORD)(lineStart + result)) -
                               BytesOf(text, units, (DWORD)lineStart));
    }
    HeapFree(GetProcessHeap(), 0, text);
    return result;
}

/* The registry of an old system: a key it lacks, and values it lacks or
   holds otherwise, under the keys whose path ends in a row's key name. */
static HKEY RowKeys[16];
static int RowKeyCount;
static BOOL EndsWith(const char* text, const char* end) {
    const int length = lstrlenA(text), tail = lstrlenA(end);
    return length >= tail && lstrcmpiA(text + length - tail, end) == 0;
}
static LONG(WINAPI* RealRegOpenKeyExA)(HKEY, LPCSTR, DWORD, REGSAM, PHKEY);
static LONG WINAPI ModelRegOpenKeyExA(HKEY root, LPCSTR path, DWORD options, REGSAM access, PHKEY opened) {
    /* A variant's row for the function (Internet Explorer 3 installed on a
       95 that has none) stands before the system's missing keys. */
    const Rule* first = RuleOf(NULL, "RegOpenKeyExA", NULL);
    const BOOL variantSays = first != NULL && first->OfVariant;
    int i;
    LONG result;
    for (i = 0; i < RuleTotal; i++) {
        if (path == NULL || lstrcmpA(Rules[i].Function, "RegOpenKeyExA") != 0 ||
            !EndsWith(path, Rules[i].Name) || Rules[i].OfVariant != variantSays)
            continue;
        if (lstrcmpA(Rules[i].Kind, "key") == 0) return ERROR_FILE_NOT_FOUND;
    }
    result = RealRegOpenKeyExA(root, path, options, access, opened);
    for (i = 0; i < RuleTotal && result == ERROR_SUCCESS && path != NULL; i++) {
        if (lstrcmpA(Rules[i].Kind, "value") == 0 && EndsWith(path, Rules[i].Name) && RowKeyCount < 16) {
            RowKeys[RowKeyCount++] = *opened;
            break;
        }
    }
    return result;
}
/* The row of a value under a key it holds for, the variant's first, or
   null. */
static const Rule* ValueRow(const char* function, HKEY key, const char* name) {
    int i, k, pass;
    for (k = 0; k < RowKeyCount && RowKeys[k] != key; k++) {
    }
    if (k == RowKeyCount || name == NULL) return NULL;
    for (pass = 0; pass < 2; pass++)
        for (i = 0; i < RuleTotal; i++)
            if (Rules[i].OfVariant == (pass == 0) && lstrcmpA(Rules[i].Kind, "value") == 0 &&
                lstrcmpA(Rules[i].Function, function) == 0 && lstrcmpiA(Rules[i].Value, name) == 0)
                return &Rules[i];
    return NULL;
}
/* A value's text as the query answers it: its size, and its bytes where the
   buffer holds them. */
static LONG AnswerValue(const void* data, DWORD size, LPDWORD type, LPBYTE buffer, LPDWORD bufferSize) {
    if (type != NULL) *type = REG_SZ;
    if (bufferSize == NULL) return buffer == NULL ? ERROR_SUCCESS : ERROR_INVALID_PARAMETER;
    if (buffer != NULL && *bufferSize < size) {
        *bufferSize = size;
        return ERROR_MORE_DATA;
    }
    if (buffer != NULL) CopyMemory(buffer, data, size);
    *bufferSize = size;
    return ERROR_SUCCESS;
}
static LONG(WINAPI* RealRegQueryValueExA)(HKEY, LPCSTR, LPDWORD, LPDWORD, LPBYTE, LPDWORD);
static LONG WINAPI ModelRegQueryValueExA(HKEY key, LPCSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                                         LPDWORD size) {
    const Rule* row = ValueRow("RegQueryValueExA", key, name);
    if (row == NULL) return RealRegQueryValueExA(key, name, reserved, type, data, size);
    if (lstrcmpA(row->Data, "-") == 0) return ERROR_FILE_NOT_FOUND;
    return AnswerValue(row->Data, (DWORD)lstrlenA(row->Data) + 1, type, data, size);
}
static LONG(WINAPI* RealRegQueryValueExW)(HKEY, LPCWSTR, LPDWORD, LPDWORD, LPBYTE, LPDWORD);
static LONG WINAPI ModelRegQueryValueExW(HKEY key, LPCWSTR name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                                         LPDWORD size) {
    char narrow[64] = "";
    WCHAR wide[64];
    const Rule* row;
    if (name != NULL) WideCharToMultiByte(CP_ACP, 0, name, -1, narrow, sizeof narrow, NULL, NULL);
    row = ValueRow("RegQueryValueExA", key, narrow);
    if (row == NULL) return RealRegQueryValueExW(key, name, reserved, type, data, size);
    if (lstrcmpA(row->Data, "-") == 0) return ERROR_FILE_NOT_FOUND;
    MultiByteToWideChar(CP_ACP, 0, row->Data, -1, wide, 64);
    return AnswerValue(wide, ((DWORD)lstrlenW(wide) + 1) * sizeof(WCHAR), type, data, size);
}

/* A file's version resource as the system's file has it: the fixed
   version record of the file the row names says the row's version. */
static BOOL(WINAPI* RealGetFileVersionInfoA)(LPCSTR, DWORD, DWORD, LPVOID);
static BOOL WINAPI ModelGetFileVersionInfoA(LPCSTR path, DWORD handle, DWORD size, LPVOID block) {
    const Rule* rule = RuleOf(NULL, "GetFileVersionInfoA", "fileversion");
    DWORD i;
    if (!RealGetFileVersionInfoA(path, handle, size, block)) return FALSE;
    if (rule == NULL || lstrcmpiA(BaseName(path), rule->Name) != 0) return TRUE;
    for (i = 0; i + sizeof(VS_FIXEDFILEINFO) <= size; i += 4) {
        VS_FIXEDFILEINFO* fixed = (VS_FIXEDFILEINFO*)((BYTE*)block + i);
        if (fixed->dwSignature == VS_FFI_SIGNATURE) {
            fixed->dwFileVersionMS = MAKELONG(rule->Second, rule->First);
            fixed->dwFileVersionLS = 0;
            fixed->dwProductVersionMS = fixed->dwFileVersionMS;
            fixed->dwProductVersionLS = 0;
            break;
        }
    }
    return TRUE;
}

typedef struct Hook {
    const char* Function;
    FARPROC Replacement;
    FARPROC* Real;
} Hook;

#define HOOK(name) \
    { #name, AS(FARPROC, Model##name), (FARPROC*)&Real##name }
static const Hook Hooks[] = {
    HOOK(GetSaveFileNameA),
    HOOK(GetSaveFileNameW),
    HOOK(GetOpenFileNameA),
    HOOK(GetOpenFileNameW),
    HOOK(GetVersionExA),
    HOOK(GetVersionExW),
    HOOK(SystemParametersInfoA),
    HOOK(SystemParametersInfoW),
    HOOK(GetMenuItemInfoA),
    HOOK(GetMenuItemInfoW),
    HOOK(SetMenuItemInfoA),
    HOOK(SetMenuItemInfoW),
    HOOK(InsertMenuItemA),
    HOOK(InsertMenuItemW),
    HOOK(GetTickCount),
    HOOK(SetWindowTextA),
    HOOK(GetSystemInfo),
    HOOK(QueryPerformanceFrequency),
    HOOK(QueryPerformanceCounter),
    HOOK(GetDeviceCaps),
    HOOK(GetSystemMetrics),
    HOOK(IsValidCodePage),
    HOOK(MultiByteToWideChar),
    HOOK(WideCharToMultiByte),
    HOOK(SendMessageA),
    HOOK(RegOpenKeyExA),
    HOOK(RegQueryValueExA),
    HOOK(RegQueryValueExW),
    HOOK(GetFileVersionInfoA),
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
    if (lstrcmpA(rule->Kind, "stub") == 0) return MakeStub(rule);
    /* A function the system has serves through the hook of its behaviours
       where there is one: the hook applies the rows it finds. */
    for (i = 0; i < sizeof Hooks / sizeof Hooks[0]; i++) {
        if (lstrcmpA(Hooks[i].Function, function) == 0) {
            *Hooks[i].Real = real;
            return Hooks[i].Replacement;
        }
    }
    if (lstrcmpA(rule->Kind, "native") == 0 || lstrcmpA(rule->Kind, "present") == 0) return real;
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
    if (GetEnvironmentVariableA("OLD_WINDOWS_VARIANT", Variant, sizeof Variant) >= sizeof Variant)
        Variant[0] = 0;
    if (GetEnvironmentVariableA("OLD_WINDOWS_LOG", path, MAX_PATH) != 0)
        Log = CreateFileA(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_ALWAYS, 0,
                          NULL);
    if (GetEnvironmentVariableA("OLD_WINDOWS_RULES", path, MAX_PATH) != 0) ReadRules(path);
    {
        char count[16];
        wsprintfA(count, "%d", RuleTotal);
        Note("model", Model, "rules", count);
        if (Variant[0] != 0) Note("variant", Variant, "", "");
    }
    RewriteAll();
    return TRUE;
}
