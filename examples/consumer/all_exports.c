/* Calls every export of VELK32.dll once and prints what it answers, one
   "name: value" line each. */
#include <stdio.h>
#include <string.h>

#include "velk32.h"

static void PrintFirstReportLine(void) {
    HGLOBAL block = velk32_GetEnvironment();
    const char* text;

    if (block == NULL) {
        printf("report: none\n");
        return;
    }
    text = (const char*)GlobalLock(block);
    printf("report: %.*s\n", (int)strcspn(text, "\r\n"), text);
    GlobalUnlock(block);
    GlobalFree(block);
}

static void PrintVendor(void) {
    DWORD eax, ebx, ecx, edx;
    char vendor[13];

    /* Leaf 0 spells the vendor in EBX, EDX, ECX. */
    velk32_CpuidFunction(0, &eax, &ebx, &ecx, &edx);
    memcpy(vendor, &ebx, 4);
    memcpy(vendor + 4, &edx, 4);
    memcpy(vendor + 8, &ecx, 4);
    vendor[12] = '\0';
    printf("highest leaf: %lu\nvendor: %s\n", (unsigned long)eax, vendor);
}

int main(void) {
    char comctl32[MAX_PATH + 16];
    DWORD clock;

    PrintFirstReportLine();
    printf("signature: %04x\n", velk32_GetCpuid());
    PrintVendor();

    clock = velk32_GetProcessorClock();
    printf("clock: %lu.%lu MHz\n", (unsigned long)(clock / 10), (unsigned long)(clock % 10));

    printf("windows: %u\n", velk32_WinVer());
    printf("platform: %u\n", velk32_GetPlatform());
    printf("comctl32: %u\n", velk32_GetComCtl32Ver());
    printf("ie: %d\n", velk32_GetIEVer());

    /* A full path, so the search order cannot pick up another copy. */
    GetSystemDirectoryA(comctl32, MAX_PATH);
    strcat(comctl32, "\\COMCTL32.DLL");
    printf("dll version: %u\n", velk32_GetDllVersion(comctl32));

    velk32_flag(VELK32_SERIAL_NUMBER_PERMISSION);
    printf("clipboard: %d\n", velk32_CopyToClipboard());
    return 0;
}
