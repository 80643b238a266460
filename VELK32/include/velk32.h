/*
 * VELK32 -- environment report library for 32-bit Windows.
 *
 * Every export uses the cdecl calling convention and is exported by its
 * plain, undecorated name. Usable from C and C++.
 *
 * Safe to call from any thread, and from a DllMain. Every call keeps what
 * it reads in storage of its own, so any number of threads may call any
 * export at once, velk32_GetEnvironment included: reports are made side by
 * side, their clock measurements too, and none waits for another. The one
 * thing the calls share is the serial number permission of velk32_flag,
 * which a call sets once for the whole process; a report reads it once
 * before it runs CPUID, so a grant made meanwhile on another thread counts
 * from the next report on. No call runs code of the caller's, and none
 * waits on another thread, so a DLL may call any export, a whole report
 * included, from its DllMain.
 *
 * The library must stay loaded until every call into it has returned, as
 * any DLL must: FreeLibrary while another thread of the program is inside
 * an export pulls the code from under that thread, which then crashes.
 */
#ifndef VELK32_H
#define VELK32_H

/* A 64-bit program cannot load a 32-bit DLL; better told so here than by
   a linker that finds none of the exports. */
#if defined(_WIN64)
#error "VELK32.dll is a 32-bit (x86) DLL: build this program for x86 (Win32), not for 64 bits."
#endif

#include <windows.h>

/* VELK32_BUILDING_LIBRARY is the library's own: its sources define the
   exports here. A program that uses VELK32.dll never defines it; there is
   no static library of VELK32. */
#if defined(VELK32_BUILDING_LIBRARY)
#define VELK32_API
#else
#define VELK32_API __declspec(dllimport)
#endif

/* The code page of every text the library gives: the report, and what it
   puts on the clipboard. MultiByteToWideChar(VELK32_CODE_PAGE, ...) turns
   the report into UTF-16 wherever that code page is installed. */
#define VELK32_CODE_PAGE 932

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
 *   A report takes milliseconds: among the rest it measures the clock as
 *   velk32_GetProcessorClock does, raising the calling thread's priority
 *   for each measuring window. On a window's thread, the window waits.
 *   Failure: NULL when the block cannot be allocated.
 */
VELK32_API HGLOBAL __cdecl velk32_GetEnvironment(void);

/*
 * velk32_GetProcessorClock
 *   Measures the clock of the processor that runs the calling thread by
 *   counting its time-stamp counter against the performance counter over 3
 *   to 20 windows of 1000 counter ticks. The thread runs at
 *   THREAD_PRIORITY_TIME_CRITICAL for each window and at its own priority
 *   in between and afterwards.
 *   Returns the clock in tenths of a MHz (19943 is 1994.3 MHz).
 *   Failure: 0 when the processor has no time-stamp counter (no CPUID, or
 *   CPUID leaf 1 without EDX bit 4: nothing is measured then), and when the
 *   performance counter is missing, ticks fewer than 10 times a second, is
 *   too fast to time a window in microseconds, or stops or runs backwards
 *   (given up once GetTickCount has moved twice and by more than 200 ms in
 *   one wait, so that a timer stepping every 55 ms cuts no measurement
 *   short).
 */
VELK32_API DWORD __cdecl velk32_GetProcessorClock(void);

/*
 * velk32_CopyToClipboard
 *   Builds the environment report, with the clipboard held open meanwhile,
 *   and puts it on the clipboard as CF_TEXT, byte for byte as
 *   velk32_GetEnvironment gives it, with CF_LOCALE Japanese (0x0411) beside
 *   it so that the system converts it to Unicode as code page 932. Every
 *   format the clipboard held before is gone; the clipboard owns the block.
 *   Returns 1 when the clipboard took the report.
 *   Failure: 0 when the clipboard is held open, by another program's window
 *   or by the calling thread itself, with a window or without one
 *   (OpenClipboard(NULL)): no report is built and the clipboard is left open
 *   and as it was (close it first), when the report's block cannot be
 *   allocated (the clipboard is left as it was) or when the clipboard
 *   refuses the text (it is left empty).
 */
VELK32_API int __cdecl velk32_CopyToClipboard(void);

/*
 * velk32_GetCpuid
 *   Executes CPUID afresh (leaves 0, 1, 0x80000000 and 0x80000001) and
 *   keeps nothing: every report takes its own CPUID snapshot.
 *   Returns the low 16 bits of the processor signature (leaf 1 EAX).
 *   Failure: 0 when the processor has no CPUID instruction.
 */
VELK32_API WORD __cdecl velk32_GetCpuid(void);

/*
 * velk32_CpuidFunction
 *   Executes CPUID for leaf (ECX = 0) and stores EAX, EBX, ECX and EDX
 *   through the four pointers; a null pointer is skipped.
 *   Returns nothing.
 *   Failure: on a processor without CPUID all four receive 0.
 */
VELK32_API void __cdecl velk32_CpuidFunction(DWORD leaf, DWORD* eax, DWORD* ebx, DWORD* ecx, DWORD* edx);

/*
 * The permission code of velk32_flag.
 */
#define VELK32_SERIAL_NUMBER_PERMISSION 0x5E41

/*
 * velk32_flag
 *   Given VELK32_SERIAL_NUMBER_PERMISSION in the low 16 bits of code, lets
 *   the report show the processor serial number until the library is
 *   unloaded; nothing takes the permission back.
 *   Returns nothing.
 *   Failure: any other code is ignored and changes nothing.
 */
VELK32_API void __cdecl velk32_flag(int code);

/*
 * velk32_WinVer
 *   The Windows version captured when the library was loaded, as
 *   major * 100 + minor: 400 Windows 95 and NT 4.0, 410 Windows 98,
 *   490 Me, 500 Windows 2000, 501 XP, 502 the 5.2 systems, 1000 Windows 10
 *   and 11 (with a manifest that declares them; 602 without). Windows 11
 *   says 10.0 as well: its build number, 22000 and later, tells it apart
 *   (GetVersionExA's dwBuildNumber, the build on the report's Windows line).
 *   Failure: none; 0 only when the system told no version, or one beyond
 *   the code (see velk32_GetDllVersion).
 */
VELK32_API WORD __cdecl velk32_WinVer(void);

/*
 * velk32_GetPlatform
 *   The platform captured at load: 0 Win32s, 1 Windows 95/98/Me
 *   (VER_PLATFORM_WIN32_WINDOWS), 2 NT (VER_PLATFORM_WIN32_NT).
 *   Failure: none.
 */
VELK32_API WORD __cdecl velk32_GetPlatform(void);

/*
 * velk32_GetComCtl32Ver
 *   The common controls (COMCTL32.DLL) version captured at load,
 *   major * 100 + minor (5.81 is 581). It is the COMCTL32.DLL that the
 *   process had loaded already, else the system directory's; by its
 *   DllGetVersion, else by its file's version resource.
 *   Failure: 400 when neither tells a version, or one beyond the code
 *   (see velk32_GetDllVersion).
 */
VELK32_API WORD __cdecl velk32_GetComCtl32Ver(void);

/*
 * velk32_GetIEVer
 *   The major version of Internet Explorer: the leading number of its
 *   registry version text, read at load ("svcVersion" for 10 and later,
 *   which keep "Version" at 9.x; "Version" for 4 to 9), so 11 for
 *   "11.0.9600.18376"; else 1, 2 or 3 from the older "Build" and "IVer"
 *   values (read on each call).
 *   Failure: 0 when the registry tells nothing, and for a version text
 *   that does not begin with a digit. Never negative.
 */
VELK32_API SHORT __cdecl velk32_GetIEVer(void);

/*
 * velk32_GetDllVersion
 *   dllName: a library file name or path, as LoadLibraryA takes it. A bare
 *   name is searched for the way Windows searches (the program's folder
 *   first); a full path is loaded as it stands.
 *   Loads the library, asks its DllGetVersion, releases it. Returns
 *   major * 100 + minor (6.0 is 600). The code holds a minor of 0 to 99
 *   and 655.35 (65535) at the most; any other version would read as
 *   another one (6.250 as 8.50, 700.99 as 45.63), so it gives 0.
 *   Failure: 0 when the library cannot be loaded, has no DllGetVersion or
 *   that fails, or its version is beyond the code; also for a null name.
 */
VELK32_API WORD __cdecl velk32_GetDllVersion(const char* dllName);

/*
 * The exports as function pointer types, for a program that loads the
 * library with LoadLibraryA and finds them with GetProcAddress.
 * VELK32_GET_PROC(module, name) is GetProcAddress(module, "name") as a
 * PFN_name, cast through void (*)(void) so that no compiler warns about
 * the cast (in C++ with reinterpret_cast, so -Wold-style-cast stays
 * quiet too); NULL when the module lacks the export.
 *
 *   HMODULE dll = LoadLibraryA("VELK32.DLL");
 *   PFN_velk32_WinVer winVer = VELK32_GET_PROC(dll, velk32_WinVer);
 */
typedef HGLOBAL(__cdecl* PFN_velk32_GetEnvironment)(void);
typedef DWORD(__cdecl* PFN_velk32_GetProcessorClock)(void);
typedef int(__cdecl* PFN_velk32_CopyToClipboard)(void);
typedef WORD(__cdecl* PFN_velk32_GetCpuid)(void);
typedef void(__cdecl* PFN_velk32_CpuidFunction)(DWORD leaf, DWORD* eax, DWORD* ebx, DWORD* ecx, DWORD* edx);
typedef void(__cdecl* PFN_velk32_flag)(int code);
typedef WORD(__cdecl* PFN_velk32_WinVer)(void);
typedef WORD(__cdecl* PFN_velk32_GetPlatform)(void);
typedef WORD(__cdecl* PFN_velk32_GetComCtl32Ver)(void);
typedef SHORT(__cdecl* PFN_velk32_GetIEVer)(void);
typedef WORD(__cdecl* PFN_velk32_GetDllVersion)(const char* dllName);

#ifdef __cplusplus
#define VELK32_GET_PROC(module, name) \
    reinterpret_cast<PFN_##name>(reinterpret_cast<void (*)(void)>(GetProcAddress((module), #name)))
#else
#define VELK32_GET_PROC(module, name) ((PFN_##name)(void (*)(void))GetProcAddress((module), #name))
#endif

#ifdef __cplusplus
}
#endif

#endif /* VELK32_H */
