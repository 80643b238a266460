/*
 * Gathers the console calls and the failure texts, then hands them to PrintReport with the
 * library's report function and the standard handles; its 0 or 1 becomes the exit status.
 */
#include "print_report.h"
#include "printer_texts.h"
#include "velk32.h"

/* A neutral step between GetProcAddress's FARPROC and the real signature, as compilers may warn
   about a direct cast. */
typedef void (*AnyFunction)(void);

/* WriteConsoleW by name, not by import: the program must load on a system
   whose KERNEL32 lacks it. */
static ConsoleFunctions SystemConsoleFunctions(void) {
    ConsoleFunctions console;
    HMODULE kernel = GetModuleHandleA("KERNEL32.DLL");
    console.GetConsoleMode = GetConsoleMode;
    /* Null is a valid final value: WriteWide then answers WideNotWritten and WriteLine falls back
       to WriteFile. */
    console.WriteConsoleW = NULL;
    console.WriteFile = WriteFile;
    if (kernel != NULL) {
        AnyFunction found = (AnyFunction)GetProcAddress(kernel, "WriteConsoleW");
        console.WriteConsoleW = (BOOL(WINAPI*)(HANDLE, const VOID*, DWORD, LPDWORD, LPVOID))found;
    }
    return console;
}

int main(void) {
    const ConsoleFunctions console = SystemConsoleFunctions();
    const PrinterTexts texts = LoadPrinterTexts();
    return PrintReport(velk32_GetEnvironment, GetStdHandle(STD_OUTPUT_HANDLE), GetStdHandle(STD_ERROR_HANDLE),
                       &console, &texts);
}
