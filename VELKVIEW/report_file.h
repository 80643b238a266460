/* Saving the shown report: the standard save dialog, then the library's
   bytes, unchanged, into the file the user named. */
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
   named file. FALSE when it cannot be created or a write falls short. */
BOOL WriteReportFile(const WindowCalls* calls, const WindowText* path, const ShownReport* report);

#ifdef __cplusplus
}
#endif

#endif
