#include "viewer_texts.h"

#include "viewer_commands.h"

const char SaveDefaultName[] = "VELK32.txt";
const char SaveDefaultExtension[] = "txt";
const char JapaneseFontFace[] = "ＭＳ ゴシック";
const char JapaneseFontFaceLatin[] = "MS Gothic";

/* The longest text of the string table fits with room to spare. */
#define TextUnits 1024

WindowText* LoadViewerText(const WindowCalls* calls, UINT id) {
    void* text = HeapAlloc(GetProcessHeap(), 0, TextUnits * sizeof(WCHAR));
    if (text == NULL) return NULL;
    /* LoadString picks the language block as FindResource does: the user's
       interface language, else English. */
    if (calls->LoadString((HINSTANCE)GetModuleHandleA(NULL), id, text, TextUnits) <= 0) {
        FreeWindowText(text);
        return NULL;
    }
    return text;
}

WindowText* LoadViewerList(const WindowCalls* calls, UINT id) {
    WindowText* text = LoadViewerText(calls, id);
    DWORD units, i;
    if (text == NULL) return NULL;
    units = WindowTextUnits(calls, text);
    /* The last '|' becomes the first of the two closing NULs; the buffer has
       room for the second. */
    for (i = 0; i < units; i++) {
        if (calls->Wide) {
            if (((WCHAR*)text)[i] == '|') ((WCHAR*)text)[i] = 0;
        } else if (((char*)text)[i] == '|') {
            ((char*)text)[i] = '\0';
        }
    }
    if (calls->Wide) {
        ((WCHAR*)text)[units] = 0;
        ((WCHAR*)text)[units + 1] = 0;
    } else {
        ((char*)text)[units] = '\0';
        ((char*)text)[units + 1] = '\0';
    }
    return text;
}

/* The unit at i of either kind of text, and one to set there. */
static unsigned UnitAt(const WindowCalls* calls, const WindowText* text, DWORD i) {
    return calls->Wide ? ((const WCHAR*)text)[i] : (unsigned)((const unsigned char*)text)[i];
}
static void SetUnit(const WindowCalls* calls, WindowText* text, DWORD i, unsigned unit) {
    if (calls->Wide) {
        ((WCHAR*)text)[i] = (WCHAR)unit;
    } else {
        ((unsigned char*)text)[i] = (unsigned char)unit;
    }
}

WindowText* LoadViewerTextWith(const WindowCalls* calls, UINT id, const char* insert) {
    WindowText* text = LoadViewerText(calls, id);
    WindowText* whole;
    DWORD units, at, i, out;
    const DWORD added = (DWORD)lstrlenA(insert);
    if (text == NULL) return NULL;
    units = WindowTextUnits(calls, text);
    /* '%' is a single byte of every ANSI code page and never a trail byte
       of 932, so the scan finds no false one. */
    for (at = 0; at + 1 < units; at++) {
        if (UnitAt(calls, text, at) == '%' && UnitAt(calls, text, at + 1) == '1') break;
    }
    if (at + 1 >= units) return text;
    whole = HeapAlloc(GetProcessHeap(), 0, (units + added + 1) * (calls->Wide ? sizeof(WCHAR) : 1));
    if (whole != NULL) {
        out = 0;
        for (i = 0; i < at; i++) SetUnit(calls, whole, out++, UnitAt(calls, text, i));
        for (i = 0; i < added; i++) SetUnit(calls, whole, out++, (unsigned char)insert[i]);
        for (i = at + 2; i <= units; i++) SetUnit(calls, whole, out++, UnitAt(calls, text, i));
    }
    FreeWindowText(text);
    return whole;
}

void ShowMessage(const WindowCalls* calls, HWND owner, UINT id, UINT type) {
    WindowText* text = LoadViewerText(calls, id);
    WindowText* caption = LoadViewerText(calls, TextTitle);
    if (text != NULL && caption != NULL) {
        calls->MessageBox(owner, text, caption, type);
    } else {
        /* Short of memory even for two short texts: the English words at
           least tell that something failed. */
        MessageBoxA(owner, "VELK32: out of memory", "VELK32", type);
    }
    FreeWindowText(text);
    FreeWindowText(caption);
}
