/* The entry point of VELKBAT.exe in place of the toolchain's: the prebuilt
 * start-up objects are code for the Pentium Pro, and they bring the C
 * runtime DLL, which a retail Windows 95 lacks. The program reads no
 * arguments and writes through the system's own handles, so the entry only
 * builds the static objects (in __main, which GCC calls first thing in
 * main), runs main, destroys them and hands main's status to the system.
 * The linker names mainCRTStartup the entry of a console program. */
#include <windows.h>

#include "static_objects.h"

int main(void);

static int Constructed;

void __main(void) {
    if (Constructed) return;
    Constructed = 1;
    velk32_ConstructStaticObjects();
}

void mainCRTStartup(void) {
    int status = main();
    velk32_DestroyStaticObjects();
    ExitProcess((UINT)status);
}
