/*
 * A small program of ours that loads VELK32.dll at run time and prints what
 * its version exports answer, one "Name=value" line each:
 *
 *   version_client [--preload PATH] [--dll NAME]...
 *
 * --preload loads PATH before the library (so its load notification finds
 * the module loaded) and afterwards tells whether the library left that
 * module as it found it. Each --dll NAME is handed to velk32_GetDllVersion.
 * It carries no manifest: Windows 8.1 and later report 6.2 to it.
 */
#include <stdio.h>
#include <string.h>
#include <windows.h>

typedef WORD(__cdecl* NumberExport)(void);
typedef SHORT(__cdecl* SignedExport)(void);
typedef WORD(__cdecl* DllVersionExport)(const char*);

static void (*Export(HMODULE library, const char* name))(void) {
    FARPROC entry = GetProcAddress(library, name);
    if (entry == NULL) {
        fprintf(stderr, "VELK32.dll exports no %s\n", name);
        exit(2);
    }
    return (void (*)(void))entry;
}

int main(int argc, char** argv) {
    const char* preloadName = NULL;
    HMODULE preloaded = NULL;
    HMODULE library;
    DllVersionExport getDllVersion;
    int i;

    for (i = 1; i + 1 < argc; i += 2) {
        if (strcmp(argv[i], "--preload") == 0) preloadName = argv[i + 1];
    }
    if (preloadName != NULL) {
        preloaded = LoadLibraryA(preloadName);
        if (preloaded == NULL) {
            fprintf(stderr, "cannot load %s\n", preloadName);
            return 2;
        }
    }
    library = LoadLibraryA("VELK32.dll");
    if (library == NULL) {
        fprintf(stderr, "cannot load VELK32.dll\n");
        return 2;
    }

    printf("WinVer=%u\n", ((NumberExport)Export(library, "velk32_WinVer"))());
    printf("Platform=%u\n", ((NumberExport)Export(library, "velk32_GetPlatform"))());
    printf("ComCtl32Ver=%u\n", ((NumberExport)Export(library, "velk32_GetComCtl32Ver"))());
    printf("IEVer=%d\n", ((SignedExport)Export(library, "velk32_GetIEVer"))());
    getDllVersion = (DllVersionExport)Export(library, "velk32_GetDllVersion");
    for (i = 1; i + 1 < argc; i += 2) {
        if (strcmp(argv[i], "--dll") == 0)
            printf("DllVersion %s=%u\n", argv[i + 1], getDllVersion(argv[i + 1]));
    }

    if (preloaded != NULL) {
        printf("PreloadKept=%s\n", GetModuleHandleA(preloadName) == preloaded ? "yes" : "no");
        FreeLibrary(preloaded);
        printf("PreloadReleased=%s\n", GetModuleHandleA(preloadName) == NULL ? "yes" : "no");
    }
    FreeLibrary(library);
    return 0;
}
