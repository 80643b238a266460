/*
 * Fills a table with one matched set of system functions, wide or ANSI, and makes, measures,
 * joins, cuts and frees texts in that set's unit. The table must be chosen before a text is made,
 * because the text functions read its Wide flag to tell two-byte units from single bytes. A text
 * therefore belongs with the table it was made for. New texts come from the process heap, and the
 * caller releases them.
 */
#include "window_calls.h"

#include <commdlg.h>

#include "velk32.h"

/* Any function pointer fits a slot of the table: the slots' types differ
   from the functions' only in the type of their texts. */
typedef void (*AnyFunction)(void);
/* Writes through the slot's address as if it held an AnyFunction, so the compiler cannot notice a
   function put in the wrong slot. */
#define AsSlot(slot, function) (*(AnyFunction*)&(slot) = (AnyFunction)(function))

static const char User[] = "USER32.dll";
static const char Kernel[] = "KERNEL32.dll";
static const char Dialogs[] = "COMDLG32.dll";

/* GetModuleHandleA finds only a module already loaded and adds no reference, so there is nothing
   to release. A missing module and a missing function both give null. */
static AnyFunction Lookup(const char* module, const char* name) {
    HMODULE handle = GetModuleHandleA(module);
    return handle != NULL ? (AnyFunction)GetProcAddress(handle, name) : NULL;
}

/* GetVersion sets the top bit outside NT: 0xC3B60004 (Windows 95) gives TRUE, 0x05650004 (NT 4.0)
   FALSE. */
BOOL IsWindows9x(DWORD version) { return (version & 0x80000000) != 0; }

BOOL CannotShowJapanese(const WindowCalls* calls, UINT systemCodePage) {
    return !calls->Wide && systemCodePage != VELK32_CODE_PAGE;
}

/* None of these takes a text, so both sets end with them. */
static void ChooseCommonCalls(WindowCalls* calls) {
    AsSlot(calls->CommDlgExtendedError, CommDlgExtendedError);
    AsSlot(calls->WriteFile, WriteFile);
    AsSlot(calls->CloseHandle, CloseHandle);
}

/* The fallback, which has no failure to report: all but MoveFileEx are linked directly. */
static void ChooseAnsiCalls(WindowCalls* calls, BOOL nt) {
    calls->Wide = FALSE;
    AsSlot(calls->RegisterClass, RegisterClassA);
    AsSlot(calls->CreateWindowEx, CreateWindowExA);
    AsSlot(calls->DefWindowProc, DefWindowProcA);
    AsSlot(calls->SetWindowText, SetWindowTextA);
    AsSlot(calls->MessageBox, MessageBoxA);
    AsSlot(calls->MessageBoxIndirect, MessageBoxIndirectA);
    AsSlot(calls->LoadString, LoadStringA);
    AsSlot(calls->GetMessage, GetMessageA);
    AsSlot(calls->TranslateAccelerator, TranslateAcceleratorA);
    AsSlot(calls->DispatchMessage, DispatchMessageA);
    AsSlot(calls->GetSaveFileName, GetSaveFileNameA);
    AsSlot(calls->CreateFile, CreateFileA);
    AsSlot(calls->DeleteFile, DeleteFileA);
    AsSlot(calls->GetFileAttributes, GetFileAttributesA);
    AsSlot(calls->MoveFile, MoveFileA);
    /* An NT without code page 932 gets the ANSI set, and its replacing move. */
    AsSlot(calls->MoveFileEx, nt ? Lookup(Kernel, "MoveFileExA") : NULL);
    ChooseCommonCalls(calls);
}

/* Looked up by name at run time, so the import table stays loadable on
   Windows 95 and the ANSI set serves where one is missing. */
static BOOL ChooseWideCalls(WindowCalls* calls) {
    /* Holds addresses inside this calls, so it is built anew on each run. A further slot that
       takes texts needs a row here and a line in ChooseAnsiCalls, or one set leaves it unset. */
    const struct {
        const char* Module;
        const char* Name;
        AnyFunction* Slot;
    } WideFunctions[] = {
        {User, "RegisterClassW", (AnyFunction*)&calls->RegisterClass},
        {User, "CreateWindowExW", (AnyFunction*)&calls->CreateWindowEx},
        {User, "DefWindowProcW", (AnyFunction*)&calls->DefWindowProc},
        {User, "SetWindowTextW", (AnyFunction*)&calls->SetWindowText},
        {User, "MessageBoxW", (AnyFunction*)&calls->MessageBox},
        {User, "MessageBoxIndirectW", (AnyFunction*)&calls->MessageBoxIndirect},
        {User, "LoadStringW", (AnyFunction*)&calls->LoadString},
        {User, "GetMessageW", (AnyFunction*)&calls->GetMessage},
        {User, "TranslateAcceleratorW", (AnyFunction*)&calls->TranslateAccelerator},
        {User, "DispatchMessageW", (AnyFunction*)&calls->DispatchMessage},
        {Dialogs, "GetSaveFileNameW", (AnyFunction*)&calls->GetSaveFileName},
        {Kernel, "CreateFileW", (AnyFunction*)&calls->CreateFile},
        {Kernel, "DeleteFileW", (AnyFunction*)&calls->DeleteFile},
        {Kernel, "GetFileAttributesW", (AnyFunction*)&calls->GetFileAttributes},
        {Kernel, "MoveFileW", (AnyFunction*)&calls->MoveFile},
        {Kernel, "MoveFileExW", (AnyFunction*)&calls->MoveFileEx},
    };
    enum { Count = sizeof WideFunctions / sizeof WideFunctions[0] };
    AnyFunction found[Count];
    unsigned i;
    /* Everything is found before anything is stored: a missing function leaves the table
       untouched, never half wide. */
    for (i = 0; i < Count; i++) {
        found[i] = Lookup(WideFunctions[i].Module, WideFunctions[i].Name);
        if (found[i] == NULL) return FALSE;
    }
    calls->Wide = TRUE;
    for (i = 0; i < Count; i++) *WideFunctions[i].Slot = found[i];
    ChooseCommonCalls(calls);
    return TRUE;
}

void ChooseWindowCallsFor(WindowCalls* calls, DWORD version) {
    const BOOL nt = !IsWindows9x(version);
    /* The code page is tested first because ToWindowText converts from it whenever Wide is set. */
    if (nt && IsValidCodePage(VELK32_CODE_PAGE) && ChooseWideCalls(calls)) return;
    ChooseAnsiCalls(calls, nt);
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
    /* MultiByteToWideChar rejects a length of 0, so an empty text skips it, and 0 units for any
       other text means failure. The bytes 41 82 A0 give 2 units, hence 6 bytes with the NUL. */
    units = length == 0 ? 0 : MultiByteToWideChar(VELK32_CODE_PAGE, 0, text, length, NULL, 0);
    if (length != 0 && units == 0) return NULL;
    {
        WCHAR* wide = (WCHAR*)HeapAlloc(heap, 0, ((DWORD)units + 1) * sizeof(WCHAR));
        if (wide == NULL) return NULL;
        if (units != 0) MultiByteToWideChar(VELK32_CODE_PAGE, 0, text, length, wide, units);
        /* Given an explicit length, the conversion adds no NUL of its own. */
        wide[units] = 0;
        return wide;
    }
}

/* Counts bytes in the ANSI set, so a double-byte character is 2. A list with NULs inside is
   measured only to its first one. */
DWORD WindowTextUnits(const WindowCalls* calls, const WindowText* text) {
    DWORD units = 0;
    if (calls->Wide) {
        while (((const WCHAR*)text)[units] != 0) units++;
    } else {
        while (((const char*)text)[units] != '\0') units++;
    }
    return units;
}

WindowText* WindowTextWith(const WindowCalls* calls, const WindowText* text, const char* suffix) {
    return WindowTextPartWith(calls, text, WindowTextUnits(calls, text), suffix);
}

/* Units must not exceed what text holds; text itself stays the caller's to free. With 5 wide units
   and ".txt", (5 + 4 + 1) * 2 = 20 bytes are allocated. */
WindowText* WindowTextPartWith(const WindowCalls* calls, const WindowText* text, DWORD units,
                               const char* suffix) {
    const DWORD added = (DWORD)lstrlenA(suffix);
    const DWORD unitSize = calls->Wide ? sizeof(WCHAR) : 1;
    BYTE* joined = (BYTE*)HeapAlloc(GetProcessHeap(), 0, (units + added + 1) * unitSize);
    DWORD i;
    if (joined == NULL) return NULL;
    for (i = 0; i < units * unitSize; i++) joined[i] = ((const BYTE*)text)[i];
    /* Runs through added itself, so the suffix's NUL ends the joined text. */
    for (i = 0; i <= added; i++) {
        if (calls->Wide) {
            ((WCHAR*)joined)[units + i] = (BYTE)suffix[i];
        } else {
            ((char*)joined)[units + i] = suffix[i];
        }
    }
    return joined;
}

void CopyWindowText(const WindowCalls* calls, void* target, DWORD units, const WindowText* text) {
    DWORD i;
    /* Without room for even the NUL, nothing may be written. */
    if (units == 0) return;
    if (calls->Wide) {
        for (i = 0; i + 1 < units && ((const WCHAR*)text)[i] != 0; i++)
            ((WCHAR*)target)[i] = ((const WCHAR*)text)[i];
        ((WCHAR*)target)[i] = 0;
    } else {
        /* The NUL counts among the units: with 4, "abcdef" becomes "abc". */
        for (i = 0; i + 1 < units && ((const char*)text)[i] != 0; i++)
            ((char*)target)[i] = ((const char*)text)[i];
        ((char*)target)[i] = '\0';
    }
}

/* Taking null lets callers free all their texts on one path, even when making one of them failed. */
void FreeWindowText(WindowText* text) {
    if (text != NULL) HeapFree(GetProcessHeap(), 0, text);
}
