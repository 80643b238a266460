#include "report_file.h"

#include <commdlg.h>

#include "viewer_texts.h"

/* Room for a long path in either kind of text. */
#define PathUnits 1024

/* Windows 2000 and later keep the file off the shell's recent documents;
   earlier dialogs ignore the flag. The program writes only the report. */
#ifndef OFN_DONTADDTORECENT
#define OFN_DONTADDTORECENT 0x02000000
#endif

BOOL WriteReportFile(const WindowCalls* calls, const WindowText* path, const ShownReport* report) {
    DWORD written = 0;
    BOOL ok;
    HANDLE file = calls->CreateFile(path, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (file == INVALID_HANDLE_VALUE) return FALSE;
    ok = WriteFile(file, report->Bytes, report->Length, &written, NULL) && written == report->Length;
    /* Closing is where a network drive or a full disk may tell at last. */
    if (!CloseHandle(file)) ok = FALSE;
    return ok;
}

SaveOutcome SaveReportAs(const WindowCalls* calls, HWND owner, const ShownReport* report) {
    /* One dialog record serves both kinds: they differ only in their texts. */
    OPENFILENAMEA dialog;
    WindowText* filter = ToWindowText(calls, SaveFilter, SaveFilterLength);
    WindowText* extension = ToWindowText(calls, SaveDefaultExtension, -1);
    WindowText* name = ToWindowText(calls, SaveDefaultName, -1);
    void* path = HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, PathUnits * sizeof(WCHAR));
    SaveOutcome outcome = SaveFailed;
    BYTE* clear = (BYTE*)&dialog;
    unsigned i;

    if (filter != NULL && extension != NULL && name != NULL && path != NULL) {
        for (i = 0; i < sizeof dialog; i++) clear[i] = 0;
        CopyWindowText(calls, path, PathUnits, name);
        /* The dialogs of Windows 95, 98, Me and NT 4.0 refuse the longer
           record of Windows 2000 (CDERR_STRUCTSIZE), which the headers size
           it as; the program uses none of its added fields, so every system
           gets the first form, which the later ones accept as well. */
        dialog.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
        dialog.hwndOwner = owner;
        dialog.lpstrFilter = (const char*)filter;
        dialog.nFilterIndex = 1;
        dialog.lpstrFile = (char*)path;
        dialog.nMaxFile = PathUnits;
        dialog.lpstrDefExt = (const char*)extension;
        dialog.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY |
                       OFN_NOCHANGEDIR | OFN_DONTADDTORECENT;
        if (!calls->GetSaveFileName(&dialog)) {
            /* A dialog that could not open is a failure the user must hear
               of; closing it is not. */
            outcome = CommDlgExtendedError() == 0 ? SaveCancelled : SaveFailed;
        } else {
            outcome = WriteReportFile(calls, path, report) ? ReportSaved : SaveFailed;
        }
    }
    FreeWindowText(filter);
    FreeWindowText(extension);
    FreeWindowText(name);
    if (path != NULL) HeapFree(GetProcessHeap(), 0, path);
    return outcome;
}
