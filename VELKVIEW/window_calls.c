#include "window_calls.h"

#include <commdlg.h>

#include "viewer_texts.h"

#define CodePageJapanese 932

/* Any function pointer fits a slot of the table: the slots' types differ
   from the functions' only in the type of their texts. */
typedef void (*AnyFunction)(void);
#define AsSlot(slot, function) (*(AnyFunction*)&(slot) = (AnyFunction)(function))

static AnyFunction Lookup(const char* module, const char* name) {
    HMODULE handle = GetModuleHandleA(module);
    return handle != NULL ? (AnyFunction)GetProcAddress(handle, name) : NULL;
}

static void ChooseAnsiCalls(WindowCalls* calls) {
    calls->Wide = FALSE;
    AsSlot(calls->RegisterClass, RegisterClassA);
    AsSlot(calls->CreateWindowEx, CreateWindowExA);
    AsSlot(calls->DefWindowProc, DefWindowProcA);
    AsSlot(calls->SetWindowText, SetWindowTextA);
    AsSlot(calls->MessageBox, MessageBoxA);
    AsSlot(calls->GetSaveFileName, GetSaveFileNameA);
    AsSlot(calls->CreateFile, CreateFileA);
}

/* Looked up by name at run time, so the import table stays loadable on
   Windows 95 and the ANSI set serves where one is missing. */
static BOOL ChooseWideCalls(WindowCalls* calls) {
    static const struct {
        const char* Module;
        const char* Name;
    } WideFunctions[] = {
        {"USER32.dll", "RegisterClassW"}, {"USER32.dll", "CreateWindowExW"},
        {"USER32.dll", "DefWindowProcW"}, {"USER32.dll", "SetWindowTextW"},
        {"USER32.dll", "MessageBoxW"},    {"COMDLG32.dll", "GetSaveFileNameW"},
        {"KERNEL32.dll", "CreateFileW"},
    };
    AnyFunction found[sizeof WideFunctions / sizeof WideFunctions[0]];
    unsigned i;
    for (i = 0; i < sizeof WideFunctions / sizeof WideFunctions[0]; i++) {
        found[i] = Lookup(WideFunctions[i].Module, WideFunctions[i].Name);
        if (found[i] == NULL) return FALSE;
    }
    calls->Wide = TRUE;
    AsSlot(calls->RegisterClass, found[0]);
    AsSlot(calls->CreateWindowEx, found[1]);
    AsSlot(calls->DefWindowProc, found[2]);
    AsSlot(calls->SetWindowText, found[3]);
    AsSlot(calls->MessageBox, found[4]);
    AsSlot(calls->GetSaveFileName, found[5]);
    AsSlot(calls->CreateFile, found[6]);
    return TRUE;
}

void ChooseWindowCallsFor(WindowCalls* calls, DWORD version) {
    /* The high bit of GetVersion is set on Windows 95/98/Me. */
    const BOOL nt = (version & 0x80000000) == 0;
    if (nt && IsValidCodePage(CodePageJapanese) && ChooseWideCalls(calls)) return;
    ChooseAnsiCalls(calls);
}

void ChooseWindowCalls(WindowCalls* calls) { ChooseWindowCallsFor(calls, GetVersion()); }

WindowText* ToWindowText(const WindowCalls* calls, const char* text, int length) {
    const HANDLE heap = GetProcessHeap();
    int units;
    if (length < 0) length = lstrlenA(text);
    if (!calls->Wide) {
        char* copy = (char*)HeapAlloc(heap, 0, (DWORD)length + 1);
        int i;
        if (copy == NULL) return NULL;
        /* Byte by byte: a list of texts (the dialog's filter) holds NULs. */
        for (i = 0; i < length; i++) copy[i] = text[i];
        copy[length] = '\0';
        return copy;
    }
    units = length == 0 ? 0 : MultiByteToWideChar(CodePageJapanese, 0, text, length, NULL, 0);
    if (length != 0 && units == 0) return NULL;
    {
        WCHAR* wide = (WCHAR*)HeapAlloc(heap, 0, ((DWORD)units + 1) * sizeof(WCHAR));
        if (wide == NULL) return NULL;
        if (units != 0) MultiByteToWideChar(CodePageJapanese, 0, text, length, wide, units);
        wide[units] = 0;
        return wide;
    }
}

void CopyWindowText(const WindowCalls* calls, void* target, DWORD units, const WindowText* text) {
    DWORD i;
    if (units == 0) return;
    if (calls->Wide) {
        for (i = 0; i + 1 < units && ((const WCHAR*)text)[i] != 0; i++)
            ((WCHAR*)target)[i] = ((const WCHAR*)text)[i];
        ((WCHAR*)target)[i] = 0;
    } else {
        for (i = 0; i + 1 < units && ((const char*)text)[i] != 0; i++)
            ((char*)target)[i] = ((const char*)text)[i];
        ((char*)target)[i] = '\0';
    }
}

void FreeWindowText(WindowText* text) {
    if (text != NULL) HeapFree(GetProcessHeap(), 0, text);
}

void ShowMessage(const WindowCalls* calls, HWND owner, const char* message, UINT type) {
    WindowText* text = ToWindowText(calls, message, -1);
    WindowText* caption = ToWindowText(calls, ViewerTitle, -1);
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
