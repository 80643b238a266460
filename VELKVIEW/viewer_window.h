/* The program's one window: the report in a read-only edit control under a
   menu of four commands. */
#ifndef VELKVIEW_VIEWER_WINDOW_H
#define VELKVIEW_VIEWER_WINDOW_H

#include "shown_report.h"
#include "window_calls.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The class name, by which a test finds the window. */
#define ViewerClassName "VELK32.Viewer"

/* Shows the report that source gives until the window is closed; returns the
   program's exit status. Without a first report, or without a window, it
   says so in a message box and returns 1. */
int RunViewer(HINSTANCE instance, int show, ReportSource source);

/* The report's font for the screen: a Japanese fixed-pitch one where the
   window shows the Japanese and one is there; elsewhere a fixed-pitch font
   of the system's own character set. The caller deletes it. */
HFONT CreateReportFont(HDC screen, BOOL japanese);

#ifdef __cplusplus
}
#endif

#endif
