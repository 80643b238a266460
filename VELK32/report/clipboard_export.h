// The clipboard calls of velk32_CopyToClipboard. The library always uses the
// real ones; tests replace them to make the clipboard refuse or to watch
// what is handed over.
#pragma once

#include <windows.h>

namespace velk {

// The locale that tells readers of CF_TEXT to convert it as code page 932.
constexpr LCID JapaneseLocale = 0x0411;

struct ClipboardPlatform {
    BOOL(WINAPI* OpenClipboard)(HWND owner);
    BOOL(WINAPI* EmptyClipboard)();
    HANDLE(WINAPI* SetClipboardData)(UINT format, HANDLE data);
    BOOL(WINAPI* CloseClipboard)();
    HGLOBAL(WINAPI* GlobalAlloc)(UINT flags, SIZE_T bytes);
    HGLOBAL(WINAPI* GlobalFree)(HGLOBAL block);
};

ClipboardPlatform& CurrentClipboardPlatform();
void InstallClipboardPlatform(const ClipboardPlatform& fake);
void ResetClipboardPlatform();

// Puts CF_LOCALE Japanese beside the report on the open clipboard.
void OfferJapaneseLocale();

}  // namespace velk
