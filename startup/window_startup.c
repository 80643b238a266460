/* The entry point of a window program in place of the toolchain's (see
 * console_startup.c for why): it builds the static objects, calls WinMain
 * with what the C runtime would have handed it, destroys the objects and
 * hands WinMain's status to the system. GCC calls __main only from a
 * function named main, so the objects are built here. The linker names
 * WinMainCRTStartup the entry of a window program. */
#include <windows.h>

#include "static_objects.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);

/* The command line without the program's name (quoted or not) and the
 * blanks behind it, as WinMain expects it. */
static LPSTR CommandTail(LPSTR line) {
    if (*line == '"') {
        line++;
        while (*line != '\0' && *line != '"') line++;
        if (*line == '"') line++;
    } else {
        while (*line != '\0' && *line != ' ' && *line != '\t') line++;
    }
    while (*line == ' ' || *line == '\t') line++;
    return line;
}

void WinMainCRTStartup(void) {
    STARTUPINFOA startup;
    int show = SW_SHOWDEFAULT;
    int status;

    startup.cb = sizeof startup;
    GetStartupInfoA(&startup);
    if (startup.dwFlags & STARTF_USESHOWWINDOW) show = startup.wShowWindow;

    velk32_ConstructStaticObjects();
    status = WinMain(GetModuleHandleA(NULL), NULL, CommandTail(GetCommandLineA()), show);
    velk32_DestroyStaticObjects();
    ExitProcess((UINT)status);
}
