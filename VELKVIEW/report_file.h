/* Saving the shown report: the standard save dialog, starting in the
   user's documents folder, then the library's bytes, unchanged, into the
   file the user named, which is either the whole report or untouched. */
#ifndef VELKVIEW_REPORT_FILE_H
#define VELKVIEW_REPORT_FILE_H

#include "shown_report.h"
#include "window_calls.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef enum SaveOutcome {
    ReportSaved,
    SaveCancelled,
    SaveFailed,
} SaveOutcome;

/* Asks for a file name with the standard save dialog, owned by owner, and
   writes the report there. */
SaveOutcome SaveReportAs(const WindowCalls* calls, HWND owner, const ShownReport* report);

/* Writes the report's bytes, without its NUL, as the whole content of the
   named file: into a new file beside it, which then takes its name. FALSE
   when that cannot be created, written in full, closed or moved; the named
   file is then as it was, and nothing is left beside it. */
BOOL WriteReportFile(const WindowCalls* calls, const WindowText* path, const ShownReport* report);

#ifdef __cplusplus
}
#endif

#endif
