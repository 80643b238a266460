/* The floor of VELKBAT.exe's wall time: the same start-up (the same DLLs,
 * VELK32.dll's included, and the same manifest), one line of output, and no
 * report. With the argument "screen" it also takes and releases the
 * screen's device context, as the report's screen line does, to show what
 * that alone costs a process. */
#include <stdio.h>
#include <string.h>

#include "velk32.h"

int main(int argc, char** argv) {
    /* Never taken, but it keeps velk32_GetEnvironment in the import table,
       so Windows loads VELK32.dll with the program as it does for VELKBAT. */
    if (argc < 0) GlobalFree(velk32_GetEnvironment());
    if (argc > 1 && strcmp(argv[1], "screen") == 0) ReleaseDC(NULL, GetDC(NULL));
    puts("VELK32 floor: loaded, no report");
    return 0;
}
