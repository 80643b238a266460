/* Prints what VELK32.dll's velk32_GetProcessorClock measures on this
 * machine, in tenths of a MHz. Plain C, linked against the import library,
 * so the header and the export by name are used as a client uses them. */
#include <stdio.h>

#include "velk32.h"

int main(void) {
    printf("%lu\n", (unsigned long)velk32_GetProcessorClock());
    return 0;
}
