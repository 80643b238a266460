#include "documents_folder.h"

/* CSIDL_PERSONAL, SHGFP_TYPE_CURRENT */
#define PersonalFolder 0x0005
#define FolderAsItIsNow 0

typedef HRESULT(WINAPI* FolderPathFunction)(HWND owner, int folder, HANDLE token, DWORD flags, void* path);
typedef BOOL(WINAPI* SpecialFolderPathFunction)(HWND owner, void* path, int folder, BOOL create);

/* Where each system has its way to name the folder, newest first: the
   shell of Windows 2000 and later, the same function in SHFOLDER.DLL, which
   programs install on older systems, and the shell of Internet Explorer 4's
   desktop (Windows 98, or 95 and NT 4.0 with it). None is in a bare
   Windows 95's shell, so all of them are looked up. */
static const struct {
    const char* Module;
    const char* AnsiName;
    const char* WideName;
    BOOL Special; /* SHGetSpecialFolderPath's arguments, not SHGetFolderPath's */
} FolderFunctions[] = {
    {"SHELL32.dll", "SHGetFolderPathA", "SHGetFolderPathW", FALSE},
    {"SHFOLDER.dll", "SHGetFolderPathA", "SHGetFolderPathW", FALSE},
    {"SHELL32.dll", "SHGetSpecialFolderPathA", "SHGetSpecialFolderPathW", TRUE},
};

/* The DLL from the system's folder only: a DLL of the same name beside the
   program, in a download folder say, is not the shell's. */
static HMODULE LoadSystemDll(const char* name) {
    char path[MAX_PATH];
    const UINT length = GetSystemDirectoryA(path, MAX_PATH);
    HMODULE module;
    UINT before;
    if (length == 0 || length + 1 + (UINT)lstrlenA(name) >= MAX_PATH) return NULL;
    path[length] = '\\';
    lstrcpynA(path + length + 1, name, MAX_PATH - (int)length - 1);
    /* Windows 95 may otherwise tell the user in a box of its own that the
       DLL is missing; a missing one is no fault here. */
    before = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    module = LoadLibraryA(path);
    SetErrorMode(before);
    return module;
}

/* The real lookup: the function of the system folder's DLL. */
static FARPROC FindInSystemDll(HMODULE* module, const char* moduleName, const char* name) {
    *module = LoadSystemDll(moduleName);
    return *module != NULL ? GetProcAddress(*module, name) : NULL;
}

WindowText* DocumentsFolder(const WindowCalls* calls) { return DocumentsFolderFrom(calls, FindInSystemDll); }

WindowText* DocumentsFolderFrom(const WindowCalls* calls, ShellFunctionLookup lookup) {
    void* path = HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, MAX_PATH * sizeof(WCHAR));
    unsigned i;
    if (path == NULL) return NULL;
    for (i = 0; i < sizeof FolderFunctions / sizeof FolderFunctions[0]; i++) {
        HMODULE module = NULL;
        const FARPROC function =
            lookup(&module, FolderFunctions[i].Module,
                   calls->Wide ? FolderFunctions[i].WideName : FolderFunctions[i].AnsiName);
        BOOL found = FALSE;
        if (function != NULL) {
            found = FolderFunctions[i].Special
                        ? ((SpecialFolderPathFunction)(void*)function)(NULL, path, PersonalFolder, FALSE)
                        : ((FolderPathFunction)(void*)function)(NULL, PersonalFolder, NULL, FolderAsItIsNow,
                                                                path) == S_OK;
        }
        if (module != NULL) FreeLibrary(module);
        if (found && WindowTextUnits(calls, path) > 0) return path;
    }
    FreeWindowText(path);
    return NULL;
}
