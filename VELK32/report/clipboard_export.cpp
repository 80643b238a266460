#include "report/clipboard_export.h"

#include "report/report_platform.h"
#include "velk32.h"

namespace velk {

namespace {

// Wrappers, so the table is constant-initialised rather than filled from the
// import table by a global constructor.
BOOL WINAPI RealOpenClipboard(HWND owner) { return ::OpenClipboard(owner); }
BOOL WINAPI RealEmptyClipboard() { return ::EmptyClipboard(); }
HANDLE WINAPI RealSetClipboardData(UINT format, HANDLE data) { return ::SetClipboardData(format, data); }
BOOL WINAPI RealCloseClipboard() { return ::CloseClipboard(); }
UINT WINAPI RealEnumClipboardFormats(UINT format) { return ::EnumClipboardFormats(format); }

constexpr ClipboardPlatform RealPlatform = {RealOpenClipboard, RealEmptyClipboard, RealSetClipboardData,
                                            RealCloseClipboard, RealEnumClipboardFormats};

// An application-defined error code (bit 29), which no system call leaves
// behind: a system that sets no error at all is told apart from one that
// says "no more formats".
constexpr DWORD UntouchedError = 0x20000000 | 0x564C;

}  // namespace

PlatformSeam<ClipboardPlatform> ClipboardPlatformSeam(RealPlatform);

// OpenClipboard(NULL) succeeds again on a thread that holds the clipboard
// open without a window, and GetOpenClipboardWindow says NULL both then and
// when it is closed. Enumerating is what tells: it fails with
// ERROR_CLIPBOARD_NOT_OPEN unless the calling thread has the clipboard
// open, and ends a list (even an empty one) with ERROR_SUCCESS. It renders
// nothing and changes nothing. A system that sets no error either way
// counts as not holding it, as before.
bool ThisThreadHoldsClipboard() {
    ::SetLastError(UntouchedError);
    if (ClipboardPlatformSeam.Current().EnumClipboardFormats(0) != 0) return true;
    return ::GetLastError() == ERROR_SUCCESS;
}

// CF_TEXT alone is turned into Unicode with the reading system's ANSI code
// page, which shows the report as garbage wherever that is not 932. A
// CF_LOCALE of Japanese beside it makes the system convert with 932. Without
// it the text is still there, so a refusal here costs only the conversion.
void OfferJapaneseLocale() {
    const ReportPlatform& memory = ReportPlatformSeam.Current();
    HGLOBAL block = memory.GlobalAlloc(GMEM_MOVEABLE, sizeof(LCID));
    if (block == nullptr) return;
    LCID* locale = static_cast<LCID*>(memory.GlobalLock(block));
    if (locale == nullptr) {
        memory.GlobalFree(block);
        return;
    }
    *locale = JapaneseLocale;
    memory.GlobalUnlock(block);
    if (ClipboardPlatformSeam.Current().SetClipboardData(CF_LOCALE, block) == nullptr)
        memory.GlobalFree(block);
}

}  // namespace velk

extern "C" int __cdecl velk32_CopyToClipboard(void) {
    const velk::ClipboardPlatform& clipboard = velk::ClipboardPlatformSeam.Current();

    // The caller's own open clipboard is left open and as it was: opening
    // it again would succeed, and our CloseClipboard would close it.
    if (velk::ThisThreadHoldsClipboard()) return 0;

    // The library has no window of its own to own the clipboard.
    if (!clipboard.OpenClipboard(nullptr)) return 0;

    // The clipboard stays open while the report is built, so no other
    // program changes it in between.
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
    if (!accepted) velk::ReportPlatformSeam.Current().GlobalFree(report);
    return accepted ? 1 : 0;
}
