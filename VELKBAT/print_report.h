/* The console printer's one job, apart from its entry point so tests can
   hand it another report source, other handles and another console. */
#ifndef VELKBAT_PRINT_REPORT_H
#define VELKBAT_PRINT_REPORT_H

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef HGLOBAL(__cdecl* ReportSource)(void);

/* The output calls of the printer. WriteConsoleW is looked up when the
   program starts: a system may lack it, and Windows 95, 98 and Me have it
   only as a stub that fails; null then. WriteFile is the system's; tests
   give one that takes less than it is handed, or nothing. */
typedef struct ConsoleFunctions {
    BOOL(WINAPI* GetConsoleMode)(HANDLE console, LPDWORD mode);
    BOOL(WINAPI* WriteConsoleW)
    (HANDLE console, const VOID* text, DWORD length, LPDWORD written, LPVOID reserved);
    BOOL(WINAPI* WriteFile)
    (HANDLE file, LPCVOID bytes, DWORD length, LPDWORD written, LPOVERLAPPED overlapped);
} ConsoleFunctions;

/* The printer's failure lines, code page 932 text (ASCII is that too), in
   the user's language. */
typedef struct PrinterTexts {
    const char* NoReport;
    const char* UnreadableReport;
    const char* FailedWrite;
} PrinterTexts;

/* Writes the report and a newline to out, every LF as CR LF: the bytes
   themselves to a file or pipe; to a console (GetConsoleMode succeeds) the
   text converted from code page 932 through WriteConsoleW, or the bytes
   where that fails before it wrote anything. Frees the block and returns 0.
   Returns 1, with one line of texts on err, when there is no report, when the block
   cannot be locked (it is freed) and when the write fails or stops short
   (the block is unlocked and freed first). A write that succeeds but takes
   no byte (a non-blocking pipe that is full) stops short: asking again
   could go on for ever. */
int PrintReport(ReportSource source, HANDLE out, HANDLE err, const ConsoleFunctions* console,
                const PrinterTexts* texts);

#ifdef __cplusplus
}
#endif

#endif
