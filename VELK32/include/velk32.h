/*
 * VELK32 -- environment report library for 32-bit Windows.
 *
 * Every export uses the cdecl calling convention and is exported by its
 * plain, undecorated name. Usable from C and C++.
 */
#ifndef VELK32_H
#define VELK32_H

#include <windows.h>

#if defined(VELK32_STATIC)
#define VELK32_API
#else
#define VELK32_API __declspec(dllimport)
#endif

#ifdef __cplusplus
extern "C" {
#endif

/*
 * velk32_GetEnvironment
 *   Probes the machine and builds the whole environment report.
 *   Returns a movable global memory block (GMEM_MOVEABLE) holding the
 *   NUL-terminated report in code page 932, lines separated by CR LF. The
 *   caller owns it: GlobalLock / GlobalUnlock to read, GlobalFree to release
 *   (or hand it to the clipboard).
 *   Failure: NULL when the block cannot be allocated.
 */
VELK32_API HGLOBAL __cdecl velk32_GetEnvironment(void);

#ifdef __cplusplus
}
#endif

#endif /* VELK32_H */
