/* The entry point of VELKBAT.exe in place of the toolchain's: the prebuilt
 * start-up objects are code for the Pentium Pro. msvcrt.dll has set up its
 * streams (text mode) when it was loaded; the program reads no arguments, so
 * the entry only tells msvcrt it serves a console program, runs main, and
 * leaves through exit, which flushes the streams and hands main's status to
 * the system. The linker names mainCRTStartup the entry of a console
 * program. */
#include <stdlib.h>

#include "static_objects.h"

#define CONSOLE_APP 1
void __cdecl __set_app_type(int type);
int main(void);

static int Constructed;

/* GCC calls __main first thing in main. */
void __main(void) {
    if (Constructed) return;
    Constructed = 1;
    velk32_ConstructStaticObjects();
}

void mainCRTStartup(void) {
    __set_app_type(CONSOLE_APP);
    int status = main();
    velk32_DestroyStaticObjects();
    exit(status);
}
