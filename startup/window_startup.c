/* The entry point of VELKVIEW.exe: a window program that needs no C runtime
 * at all, so the entry hands WinMain what Windows gives a new process (its
 * module, the command line after the program's name, the show command of its
 * start-up record) and leaves the process with WinMain's status. The linker
 * names WinMainCRTStartup the entry of a window program. */
#include <windows.h>

#include "static_objects.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);

/* The command line less the program's name, quoted or not, and the blanks
 * after it. */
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
