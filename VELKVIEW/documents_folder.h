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

/* What DocumentsFolder asks of the system: a function of a shell DLL, by
   the DLL's name and the function's, or null; the DLL it loads for that
   goes into *module (null for none), which the caller frees. The real one
   loads the system folder's DLL; a test hands in a system of its own. */
typedef FARPROC (*ShellFunctionLookup)(HMODULE* module, const char* moduleName, const char* name);
WindowText* DocumentsFolderFrom(const WindowCalls* calls, ShellFunctionLookup lookup);

#ifdef __cplusplus
}
#endif

#endif
