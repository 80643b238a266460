#include "report/clipboard_export.h"

#include "velk32.h"

namespace velk {

namespace {

// Wrappers, so the table is constant-initialised rather than filled from the
// import table by a global constructor.
BOOL WINAPI RealOpenClipboard(HWND owner) { return ::OpenClipboard(owner); }
BOOL WINAPI RealEmptyClipboard() { return ::EmptyClipboard(); }
HANDLE WINAPI RealSetClipboardData(UINT format, HANDLE data) { return ::SetClipboardData(format, data); }
BOOL WINAPI RealCloseClipboard() { return ::CloseClipboard(); }
HGLOBAL WINAPI RealGlobalAlloc(UINT flags, SIZE_T bytes) { return ::GlobalAlloc(flags, bytes); }
HGLOBAL WINAPI RealGlobalFree(HGLOBAL block) { return ::GlobalFree(block); }

constexpr ClipboardPlatform RealPlatform = {
    RealOpenClipboard,  RealEmptyClipboard, RealSetClipboardData,
    RealCloseClipboard, RealGlobalAlloc,    RealGlobalFree,
};
ClipboardPlatform Platform = RealPlatform;

}  // namespace

// CF_TEXT alone is turned into Unicode with the reading system's ANSI code
// page, which shows the report as garbage wherever that is not 932. A
// CF_LOCALE of Japanese beside it makes the system convert with 932. Without
// it the text is still there, so a refusal here costs only the conversion.
void OfferJapaneseLocale() {
    HGLOBAL block = Platform.GlobalAlloc(GMEM_MOVEABLE, sizeof(LCID));
    if (block == nullptr) return;
    LCID* locale = static_cast<LCID*>(GlobalLock(block));
    if (locale == nullptr) {
        Platform.GlobalFree(block);
        return;
    }
    *locale = JapaneseLocale;
    GlobalUnlock(block);
    if (Platform.SetClipboardData(CF_LOCALE, block) == nullptr) Platform.GlobalFree(block);
}

ClipboardPlatform& CurrentClipboardPlatform() { return Platform; }
void InstallClipboardPlatform(const ClipboardPlatform& fake) { Platform = fake; }
void ResetClipboardPlatform() { Platform = RealPlatform; }

}  // namespace velk

extern "C" int __cdecl velk32_CopyToClipboard(void) {
    const velk::ClipboardPlatform& clipboard = velk::CurrentClipboardPlatform();

    // The library has no window of its own to own the clipboard.
    if (!clipboard.OpenClipboard(nullptr)) return 0;

    // The clipboard stays open while the report is built, so no other
    // program changes it in between. The report takes the library's lock
    // for itself; the clipboard calls run outside it, since emptying the
    // clipboard sends its owner, perhaps a window of the caller's, a
    // message.
    HGLOBAL report = velk32_GetEnvironment();
    if (report == nullptr) {
        clipboard.CloseClipboard();
        return 0;
    }

    clipboard.EmptyClipboard();
    const bool accepted = clipboard.SetClipboardData(CF_TEXT, report) != nullptr;
    if (accepted) velk::OfferJapaneseLocale();
    clipboard.CloseClipboard();

    // An accepted block belongs to the system from now on.
    if (!accepted) clipboard.GlobalFree(report);
    return accepted ? 1 : 0;
}
