/* Help > About: the program's name, its version as its version resource
   gives it, and its license. */
#ifndef VELKVIEW_ABOUT_BOX_H
#define VELKVIEW_ABOUT_BOX_H

#include "window_calls.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Room for "65535.65535.65535.65535" and its NUL. */
#define VersionTextBytes 24

/* The file version of a version resource's bytes (a VS_VERSIONINFO) as
   "major.minor.build.revision" in text; FALSE when the bytes hold none. */
BOOL VersionOfResource(const void* resource, DWORD size, char text[VersionTextBytes]);

/* The same for the program's own version resource. */
BOOL ProgramVersion(char text[VersionTextBytes]);

/* Shows the about box, owned by owner, with the program's icon. */
void ShowAbout(const WindowCalls* calls, HWND owner);

#ifdef __cplusplus
}
#endif

#endif
