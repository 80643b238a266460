/* The system functions the program calls with texts: the wide ones on
   Windows NT, where the report converted from code page 932 reads right
   whatever the system's own code page, and the ANSI ones on Windows
   95/98/Me, which has the wide ones only as stubs that fail. The two sets
   differ only in the type of their texts, so one table of calls holds
   either; WindowText is a text of the chosen kind. The table also holds the
   few calls of a save whose failure must reach the user, so that a test can
   make each of them fail. */
#ifndef VELKVIEW_WINDOW_CALLS_H
#define VELKVIEW_WINDOW_CALLS_H

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef void WindowText;

typedef struct WindowCalls {
    BOOL Wide;
    ATOM(WINAPI* RegisterClass)(const void* windowClass);
    HWND(WINAPI* CreateWindowEx)
    (DWORD exStyle, const WindowText* className, const WindowText* title, DWORD style, int x, int y,
     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID parameter);
    LRESULT(WINAPI* DefWindowProc)(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    BOOL(WINAPI* SetWindowText)(HWND window, const WindowText* text);
    int(WINAPI* MessageBox)(HWND owner, const WindowText* text, const WindowText* caption, UINT type);
    int(WINAPI* MessageBoxIndirect)(const void* parameters);
    int(WINAPI* LoadString)(HINSTANCE instance, UINT id, WindowText* buffer, int units);
    BOOL(WINAPI* GetMessage)(MSG* message, HWND window, UINT first, UINT last);
    int(WINAPI* TranslateAccelerator)(HWND window, HACCEL shortcuts, MSG* message);
    LRESULT(WINAPI* DispatchMessage)(const MSG* message);
    BOOL(APIENTRY* GetSaveFileName)(void* dialog);
    HANDLE(WINAPI* CreateFile)
    (const WindowText* name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security, DWORD disposition,
     DWORD flags, HANDLE model);
    BOOL(WINAPI* DeleteFile)(const WindowText* name);
    DWORD(WINAPI* GetFileAttributes)(const WindowText* name);
    BOOL(WINAPI* MoveFile)(const WindowText* from, const WindowText* to);
    /* Null on Windows 95/98/Me, where it is a stub that fails. */
    BOOL(WINAPI* MoveFileEx)(const WindowText* from, const WindowText* to, DWORD flags);
    /* The same in either set. */
    DWORD(APIENTRY* CommDlgExtendedError)(void);
    BOOL(WINAPI* WriteFile)
    (HANDLE file, LPCVOID bytes, DWORD length, LPDWORD written, LPOVERLAPPED overlapped);
    BOOL(WINAPI* CloseHandle)(HANDLE handle);
} WindowCalls;

/* Picks the wide set where the system is NT, has all of it and converts code
   page 932; the ANSI set everywhere else. */
void ChooseWindowCalls(WindowCalls* calls);
/* The same for the system that version, as GetVersion gives it, names. */
void ChooseWindowCallsFor(WindowCalls* calls, DWORD version);

/* Whether version, as GetVersion gives it, is Windows 95, 98 or Me. */
BOOL IsWindows9x(DWORD version);

/* Whether the report's Japanese cannot show in the window: the ANSI calls
   hand it to the system as bytes, which read right only where the system's
   own code page (GetACP) is 932. So on 95/98/Me of another language, and on
   an NT without code page 932, which gets the ANSI calls too. */
BOOL CannotShowJapanese(const WindowCalls* calls, UINT systemCodePage);

/* A code page 932 text (length bytes, or up to its NUL when length is -1) as
   a NUL-terminated text of the chosen kind, in the process heap; null when
   memory is short. FreeWindowText releases it. */
WindowText* ToWindowText(const WindowCalls* calls, const char* text, int length);
void FreeWindowText(WindowText* text);

/* The units of text before its NUL, and text followed by the ASCII suffix,
   as a new text in the process heap (null when memory is short); the
   second form takes only the first units units of text. */
DWORD WindowTextUnits(const WindowCalls* calls, const WindowText* text);
WindowText* WindowTextWith(const WindowCalls* calls, const WindowText* text, const char* suffix);
WindowText* WindowTextPartWith(const WindowCalls* calls, const WindowText* text, DWORD units,
                               const char* suffix);

/* Copies text into target, which holds units texts' units, cutting it to
   fit and always ending it with a NUL. */
void CopyWindowText(const WindowCalls* calls, void* target, DWORD units, const WindowText* text);

#ifdef __cplusplus
}
#endif

#endif
