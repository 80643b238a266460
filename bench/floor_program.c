/* The floor of VELKBAT.exe's wall time: the same start-up (the same DLLs,
 * VELK32.dll's included, and the same manifest), one line of output, and no
 * report. */
#include <stdio.h>

#include "velk32.h"

int main(int argc, char** argv) {
    (void)argv;
    /* Never taken, but it keeps velk32_GetEnvironment in the import table,
       so Windows loads VELK32.dll with the program as it does for VELKBAT. */
    if (argc < 0) GlobalFree(velk32_GetEnvironment());
    puts("VELK32 floor: loaded, no report");
    return 0;
}
