/* The user's documents folder, where the save dialog starts. */
#ifndef VELKVIEW_DOCUMENTS_FOLDER_H
#define VELKVIEW_DOCUMENTS_FOLDER_H

#include "window_calls.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The folder as a text of the calls' kind (FreeWindowText), or null where
   the system names none: a Windows 95 or NT 4.0 without the shell of
   Internet Explorer 4 or later has no function that tells it. */
WindowText* DocumentsFolder(const WindowCalls* calls);

#ifdef __cplusplus
}
#endif

#endif
