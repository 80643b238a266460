/* Calls every export of VELK32.dll and prints what each answers, one
   "name: value" line each; of the report its first line (VELKBAT.exe's run
   shows the whole text). A DLL path in the first
   argument is asked for its version too, beside COMCTL32.DLL's. */
#include <stdio.h>
#include <string.h>

#include "velk32.h"

static void PrintReport(void) {
    HGLOBAL block = velk32_GetEnvironment();
    const char* text;
    size_t length;
    if (block == NULL) {
        printf("velk32_GetEnvironment: none\n");
        return;
    }
    text = (const char*)GlobalLock(block);
    length = strlen(text);
    printf("velk32_GetEnvironment: %s block, first line \"%.*s\"\n", length > 0 ? "a" : "an empty",
           (int)strcspn(text, "\r\n"), text);
    GlobalUnlock(block);
    GlobalFree(block);
}

int main(int argc, char** argv) {
    char comctl32[MAX_PATH + 16];
    DWORD eax, ebx, ecx, edx;
    char vendor[13];
    const DWORD clock = velk32_GetProcessorClock();

    PrintReport();
    printf("velk32_GetProcessorClock: %s\n", clock > 0 ? "a clock" : "none");
    printf("velk32_GetCpuid: %04x\n", velk32_GetCpuid());
    velk32_CpuidFunction(0, &eax, &ebx, &ecx, &edx);
    memcpy(vendor, &ebx, 4);
    memcpy(vendor + 4, &edx, 4);
    memcpy(vendor + 8, &ecx, 4);
    vendor[12] = '\0';
    printf("velk32_CpuidFunction: leaf 0 names %s\n", vendor);
    velk32_flag(VELK32_SERIAL_NUMBER_PERMISSION);
    printf("velk32_flag: returned\n");
    printf("velk32_WinVer: %u\n", velk32_WinVer());
    printf("velk32_GetPlatform: %u\n", velk32_GetPlatform());
    printf("velk32_GetComCtl32Ver: %u\n", velk32_GetComCtl32Ver());
    printf("velk32_GetIEVer: %d\n", velk32_GetIEVer());
    GetSystemDirectoryA(comctl32, MAX_PATH);
    strcat(comctl32, "\\COMCTL32.DLL");
    printf("velk32_GetDllVersion COMCTL32.DLL: %u\n", velk32_GetDllVersion(comctl32));
    if (argc > 1) printf("velk32_GetDllVersion %s: %u\n", argv[1], velk32_GetDllVersion(argv[1]));
    printf("velk32_CopyToClipboard: %d\n", velk32_CopyToClipboard());
    return 0;
}
