// The clipboard calls of velk32_CopyToClipboard; its global blocks go
// through the report platform (report/report_platform.h). The library
// always uses the real ones; tests replace them to make the clipboard
// refuse or to watch what is handed over.
#pragma once

#include <windows.h>

#include "text/platform_seam.h"

namespace velk {

// The locale that tells readers of CF_TEXT to convert it as code page 932.
constexpr LCID JapaneseLocale = 0x0411;

struct ClipboardPlatform {
    BOOL(WINAPI* OpenClipboard)(HWND owner);
    BOOL(WINAPI* EmptyClipboard)();
    HANDLE(WINAPI* SetClipboardData)(UINT format, HANDLE data);
    BOOL(WINAPI* CloseClipboard)();
    UINT(WINAPI* EnumClipboardFormats)(UINT format);
};

extern PlatformSeam<ClipboardPlatform> ClipboardPlatformSeam;

// Whether the calling thread has the clipboard open already (with or
// without a window of its own).
bool ThisThreadHoldsClipboard();

// Puts CF_LOCALE Japanese beside the report on the open clipboard.
void OfferJapaneseLocale();

}  // namespace velk
