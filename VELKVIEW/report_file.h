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

/* The name of the side file number n (0 to 9) of a save to path, with
   ending (".tmp" for the new file, ".old" for the old one set aside): a
   short name where the target's own name is one, so a save also works on a
   volume without long names. Null when memory is short. */
WindowText* SideFileName(const WindowCalls* calls, const WindowText* path, unsigned n, const char* ending);

/* Writes the report's bytes, without its NUL, as the whole content of the
   named file: into a new file beside it, which then takes its name. FALSE
   when that cannot be created, written in full, closed or moved; the named
   file is then as it was, and nothing is left beside it. */
BOOL WriteReportFile(const WindowCalls* calls, const WindowText* path, const ShownReport* report);

#ifdef __cplusplus
}
#endif

#endif
