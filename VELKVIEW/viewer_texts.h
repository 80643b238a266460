/* The window's own texts: those of the string table, in the language that
   Windows chooses for the user, and the few fixed ones, in code page 932
   like the report. */
#ifndef VELKVIEW_VIEWER_TEXTS_H
#define VELKVIEW_VIEWER_TEXTS_H

#include "window_calls.h"

#ifdef __cplusplus
extern "C" {
#endif

extern const char SaveDefaultName[];
extern const char SaveDefaultExtension[];
/* Face names of the fixed-pitch Japanese font, as a Japanese system names it
   and as any other does. */
extern const char JapaneseFontFace[];
extern const char JapaneseFontFaceLatin[];

/* Text id of the program's string table as a text of the calls' kind, in the
   process heap (FreeWindowText); null when it is missing or memory short. */
WindowText* LoadViewerText(const WindowCalls* calls, UINT id);

/* The same for a list of pieces each ending in '|': each '|' becomes a NUL,
   and a NUL more ends the list, as the save dialog's filter is. */
WindowText* LoadViewerList(const WindowCalls* calls, UINT id);

/* Text id, with its %1 replaced by the ASCII insert, as LoadViewerText. */
WindowText* LoadViewerTextWith(const WindowCalls* calls, UINT id, const char* insert);

/* Shows text id of the string table with the program's title. */
void ShowMessage(const WindowCalls* calls, HWND owner, UINT id, UINT type);

#ifdef __cplusplus
}
#endif

#endif
