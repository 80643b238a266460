/* Prints, one "name=value" a line, what Windows itself says about the facts
   that the report's resource lines show, for the end-to-end comparison. */
#include <inttypes.h>
#include <stdio.h>
#include <windows.h>

/* Reads memory, screen, name and clock facts straight from Win32 and prints them in a fixed order.
   A failed memory query ends the run with exit code 1 before anything is printed, while a failed
   work area or name query just leaves its own line out. */
int main(void) {
    MEMORYSTATUSEX memory;
    char name[512];
    DWORD size;
    SYSTEMTIME now;
    RECT area;
    HDC dc;

    /* GlobalMemoryStatusEx fails unless the caller has filled in dwLength first. */
    memory.dwLength = sizeof memory;
    if (!GlobalMemoryStatusEx(&memory)) return 1;
    printf("physical_available=%" PRIu64 "\nphysical_total=%" PRIu64 "\n", (uint64_t)memory.ullAvailPhys,
           (uint64_t)memory.ullTotalPhys);
    printf("pagefile_available=%" PRIu64 "\npagefile_total=%" PRIu64 "\n", (uint64_t)memory.ullAvailPageFile,
           (uint64_t)memory.ullTotalPageFile);
    printf("virtual_available=%" PRIu64 "\nvirtual_total=%" PRIu64 "\n", (uint64_t)memory.ullAvailVirtual,
           (uint64_t)memory.ullTotalVirtual);
    printf("memory_load=%lu\n", (unsigned long)memory.dwMemoryLoad);

    dc = GetDC(NULL);
    printf("screen=%dx%d (%dbpp)\n", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
           GetDeviceCaps(dc, BITSPIXEL));
    ReleaseDC(NULL, dc);
    if (SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0)) {
        printf("work_area=(%ld,%ld)-(%ld,%ld)\n", area.left, area.top, area.right, area.bottom);
    }

    size = sizeof name;
    if (GetComputerNameA(name, &size)) printf("computer_name=%s\n", name);
    /* The call above takes size as the buffer's capacity and overwrites it with a length, so it is
       set again here. */
    size = sizeof name;
    if (GetUserNameA(name, &size)) printf("user_name=%s\n", name);

    GetLocalTime(&now);
    printf("local_time=%04u-%02u-%02u %02u:%02u:%02u\n", now.wYear, now.wMonth, now.wDay, now.wHour,
           now.wMinute, now.wSecond);
    return 0;
}
