#include "report_clipboard.h"

#define JapaneseLocale 0x0411

static HGLOBAL BlockOf(const void* bytes, DWORD size, DWORD terminator) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size + terminator);
    BYTE* target;
    DWORD i;
    if (block == NULL) return NULL;
    target = (BYTE*)GlobalLock(block);
    if (target == NULL) {
        GlobalFree(block);
        return NULL;
    }
    for (i = 0; i < size; i++) target[i] = ((const BYTE*)bytes)[i];
    for (i = 0; i < terminator; i++) target[size + i] = 0;
    GlobalUnlock(block);
    return block;
}

/* SetClipboardData takes a block it accepts; one it refuses stays ours. */
static BOOL Offer(UINT format, HGLOBAL block) {
    if (block == NULL) return FALSE;
    if (SetClipboardData(format, block) != NULL) return TRUE;
    GlobalFree(block);
    return FALSE;
}

BOOL CopyReportBytes(HWND owner, const char* bytes, DWORD length) {
    const LCID locale = JapaneseLocale;
    BOOL copied;
    if (!OpenClipboard(owner)) return FALSE;
    EmptyClipboard();
    copied = Offer(CF_TEXT, BlockOf(bytes, length, 1));
    /* Without it the system converts the text to Unicode with its own code
       page, which garbles it wherever that is not 932. */
    if (copied) Offer(CF_LOCALE, BlockOf(&locale, sizeof locale, 0));
    CloseClipboard();
    return copied;
}
