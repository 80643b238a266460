/* A part of the shown report on the clipboard, as the library's export puts
   the whole of it there. */
#ifndef VELKVIEW_REPORT_CLIPBOARD_H
#define VELKVIEW_REPORT_CLIPBOARD_H

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Puts length bytes of code page 932 text on the clipboard as CF_TEXT, with
   CF_LOCALE Japanese beside it, owned by owner. Returns FALSE when the
   clipboard cannot be opened or refuses the text. */
BOOL CopyReportBytes(HWND owner, const char* bytes, DWORD length);

#ifdef __cplusplus
}
#endif

#endif
