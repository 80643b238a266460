/* The entry point of VELK32.dll in place of the toolchain's: the prebuilt
 * start-up objects are code for the Pentium Pro and bring the C runtime DLL,
 * and all this library needs of them is its static objects built before
 * DllMain and destroyed after it. The linker names DllMainCRTStartup the
 * entry of a DLL. The library imports no data, so it needs no
 * pseudo-relocation (the link refuses auto-imports), and holds no
 * thread-local data. */
#include <windows.h>

#include "static_objects.h"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);

BOOL WINAPI DllMainCRTStartup(HINSTANCE instance, DWORD reason, LPVOID reserved) {
    if (reason == DLL_PROCESS_ATTACH) velk32_ConstructStaticObjects();
    BOOL result = DllMain(instance, reason, reserved);
    if (reason == DLL_PROCESS_DETACH || (reason == DLL_PROCESS_ATTACH && !result))
        velk32_DestroyStaticObjects();
    return result;
}
