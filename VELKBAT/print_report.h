/* The console printer's one job, apart from its entry point so tests can
   hand it another report source and other streams. */
#ifndef VELKBAT_PRINT_REPORT_H
#define VELKBAT_PRINT_REPORT_H

#include <stdio.h>
#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef HGLOBAL(__cdecl* ReportSource)(void);

/* Writes the report and a newline to out, frees the block, returns 0.
   Without a report, or given a block that cannot be locked (which it
   frees), writes one line to err and returns 1. */
int PrintReport(ReportSource source, FILE* out, FILE* err);

#ifdef __cplusplus
}
#endif

#endif
