/* The report the window shows, as the library's bytes: what save writes and
   what a selection is copied from. */
#ifndef VELKVIEW_SHOWN_REPORT_H
#define VELKVIEW_SHOWN_REPORT_H

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ShownReport {
    char* Bytes;  /* code page 932, CR LF, NUL-terminated; in the process heap */
    DWORD Length; /* without the NUL */
} ShownReport;

typedef HGLOBAL(__cdecl* ReportSource)(void);

/* Asks source for a new report and takes it in place of the one before,
   which it releases. Returns FALSE, keeping the one before, when there is
   no report or no memory to hold it. */
BOOL TakeReport(ShownReport* report, ReportSource source);
void ReleaseReport(ShownReport* report);

/* The bytes of the report's longest line, its line break not counted: the
   cells it takes in a fixed-pitch Japanese font. */
DWORD WidestLine(const ShownReport* report);

#ifdef __cplusplus
}
#endif

#endif
