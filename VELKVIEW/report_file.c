#include "report_file.h"

#include <commdlg.h>

#include "documents_folder.h"
#include "viewer_commands.h"
#include "viewer_texts.h"

/* Room for a long path in either kind of text. */
#define PathUnits 1024

/* Windows 2000 and later keep the file off the shell's recent documents;
   earlier dialogs ignore the flag. The program writes only the report. */
#ifndef OFN_DONTADDTORECENT
#define OFN_DONTADDTORECENT 0x02000000
#endif

/* How many names beside the target a save tries, for its new file and for
   the old one set aside, before it gives up. */
#define SideNameTries 10

/* The bytes of a short name's base that a side name keeps, before its "~N". */
#define SideBaseBytes 6

/* The unit at i of a text of the chosen kind. */
static unsigned UnitAt(const WindowCalls* calls, const WindowText* text, DWORD i) {
    return calls->Wide ? ((const WCHAR*)text)[i] : (BYTE)((const char*)text)[i];
}

/* The units of the character at i (an ANSI lead byte takes its trail with
   it, which may be a backslash) and, in bytes, what it takes of a short
   name: a wide character beyond ASCII counts as two, as a double-byte
   character of the system's code page does. */
static DWORD CharacterAt(const WindowCalls* calls, const WindowText* text, DWORD i, DWORD* bytes) {
    const unsigned unit = UnitAt(calls, text, i);
    if (calls->Wide) {
        *bytes = unit > 0x7F ? 2 : 1;
        return 1;
    }
    if (IsDBCSLeadByte((BYTE)unit) && UnitAt(calls, text, i + 1) != 0) {
        *bytes = 2;
        return 2;
    }
    *bytes = 1;
    return 1;
}

/* Whether a character may stand in a short name (the dot aside). */
static BOOL InShortName(unsigned unit) {
    static const char Refused[] = " \"*+,/:;<=>?[\\]|";
    unsigned i;
    if (unit <= ' ') return FALSE;
    for (i = 0; Refused[i] != '\0'; i++) {
        if (unit == (BYTE)Refused[i]) return FALSE;
    }
    return TRUE;
}

/* A name beside the target, in its folder, so the move stays on one volume
   and within one folder's rights: "~N" and the ending after it. Where the
   target's own name is a short one (a base of 1 to 8 bytes and an ending of
   up to 3), which a volume without long names may be holding, the side name
   is short too: the base's first 6 bytes, "~N" and the ending (VELK32~0.tmp
   for VELK32.TXT). Elsewhere the target's whole name goes first
   (Environment report.txt~0.tmp), which only long names can hold anyway. */
WindowText* SideFileName(const WindowCalls* calls, const WindowText* path, unsigned n, const char* ending) {
    char suffix[8];
    DWORD i, step, bytes, name = 0, kept = 0, baseBytes = 0, endingBytes = 0, dots = 0;
    BOOL shortName = TRUE;
    suffix[0] = '~';
    suffix[1] = (char)('0' + n);
    lstrcpynA(suffix + 2, ending, (int)sizeof suffix - 2);
    for (i = 0; UnitAt(calls, path, i) != 0; i += step) {
        const unsigned unit = UnitAt(calls, path, i);
        step = CharacterAt(calls, path, i, &bytes);
        if (unit == '\\' || unit == '/' || unit == ':') name = i + 1;
    }
    for (i = name; UnitAt(calls, path, i) != 0; i += step) {
        const unsigned unit = UnitAt(calls, path, i);
        step = CharacterAt(calls, path, i, &bytes);
        if (unit == '.') {
            dots++;
        } else if (!InShortName(unit)) {
            shortName = FALSE;
        } else if (dots == 0) {
            baseBytes += bytes;
            if (baseBytes <= SideBaseBytes) kept = i + step;
        } else {
            endingBytes += bytes;
        }
    }
    shortName = shortName && baseBytes >= 1 && baseBytes <= 8 &&
                (dots == 0 || (dots == 1 && endingBytes >= 1 && endingBytes <= 3));
    return shortName ? WindowTextPartWith(calls, path, kept, suffix) : WindowTextWith(calls, path, suffix);
}

/* Creates a new file beside path holding the report. Returns its name, or
   null with nothing left behind. */
static WindowText* WriteBeside(const WindowCalls* calls, const WindowText* path, const ShownReport* report) {
    WindowText* name = NULL;
    HANDLE file = INVALID_HANDLE_VALUE;
    DWORD written = 0;
    BOOL ok;
    unsigned n;
    for (n = 0; n < SideNameTries && file == INVALID_HANDLE_VALUE; n++) {
        FreeWindowText(name);
        name = SideFileName(calls, path, n, ".tmp");
        if (name == NULL) return NULL;
        file = calls->CreateFile(name, GENERIC_WRITE, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
        /* Only a name taken already is worth another try. */
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS &&
            GetLastError() != ERROR_ALREADY_EXISTS)
            break;
    }
    if (file == INVALID_HANDLE_VALUE) {
        FreeWindowText(name);
        return NULL;
    }
    ok = calls->WriteFile(file, report->Bytes, report->Length, &written, NULL) && written == report->Length;
    /* Closing is where a network drive or a full disk may tell at last. */
    if (!calls->CloseHandle(file)) ok = FALSE;
    if (!ok) {
        calls->DeleteFile(name);
        FreeWindowText(name);
        return NULL;
    }
    return name;
}

/* Windows 95/98/Me have no move that replaces (MoveFileEx is a stub there).
   The old file is renamed aside first and comes back when the new one
   cannot take its name, so at every moment one of the two whole files
   holds the target's name or the name aside; only a crash between the two
   renames leaves the target under the name aside (VELK32~0.old). */
static BOOL ReplaceByRenaming(const WindowCalls* calls, const WindowText* fresh, const WindowText* path) {
    WindowText* aside = NULL;
    BOOL setAside = FALSE;
    BOOL replaced;
    unsigned n;
    if (calls->MoveFile(fresh, path)) return TRUE; /* no file of that name yet */
    /* The refusal's code is not asked: the 95 line and NT name a taken name
       with different codes. A target that is there can be set aside, one
       that is not cannot, and a name aside that is taken costs one try. */
    for (n = 0; n < SideNameTries && !setAside; n++) {
        FreeWindowText(aside);
        aside = SideFileName(calls, path, n, ".old");
        if (aside == NULL) return FALSE;
        setAside = calls->MoveFile(path, aside);
    }
    if (!setAside) {
        FreeWindowText(aside);
        return FALSE;
    }
    replaced = calls->MoveFile(fresh, path);
    if (replaced) {
        calls->DeleteFile(aside);
    } else {
        calls->MoveFile(aside, path);
    }
    FreeWindowText(aside);
    return replaced;
}

BOOL WriteReportFile(const WindowCalls* calls, const WindowText* path, const ShownReport* report) {
    const DWORD attributes = calls->GetFileAttributes(path);
    WindowText* fresh;
    BOOL replaced;
    /* A read-only file is one the user keeps from being written. A rename
       does not ask for that right: on 95/98/Me the new file would take its
       place and the old one, which cannot be deleted, stay beside it. NT
       refuses such a replacing move itself; this refuses it everywhere. */
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    fresh = WriteBeside(calls, path, report);
    if (fresh == NULL) return FALSE;
    /* The new file takes the target's name only once it is whole: a failed
       save leaves the file that was there as it was. */
    replaced = calls->MoveFileEx != NULL
                   ? calls->MoveFileEx(fresh, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
                   : ReplaceByRenaming(calls, fresh, path);
    if (!replaced) calls->DeleteFile(fresh);
    FreeWindowText(fresh);
    return replaced;
}

SaveOutcome SaveReportAs(const WindowCalls* calls, HWND owner, const ShownReport* report) {
    /* One dialog record serves both kinds: they differ only in their texts. */
    OPENFILENAMEA dialog;
    WindowText* filter = LoadViewerList(calls, TextSaveFilter);
    WindowText* extension = ToWindowText(calls, SaveDefaultExtension, -1);
    WindowText* name = ToWindowText(calls, SaveDefaultName, -1);
    WindowText* folder = DocumentsFolder(calls);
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
        /* Not the program's own folder, where Windows Vista and later let a
           program under Program Files write only into a virtual store. A
           system that names no documents folder gets the dialog's own
           choice. */
        dialog.lpstrInitialDir = (const char*)folder;
        dialog.lpstrDefExt = (const char*)extension;
        dialog.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY |
                       OFN_NOCHANGEDIR | OFN_DONTADDTORECENT;
        if (!calls->GetSaveFileName(&dialog)) {
            /* A dialog that could not open is a failure the user must hear
               of; closing it is not. */
            outcome = calls->CommDlgExtendedError() == 0 ? SaveCancelled : SaveFailed;
        } else {
            outcome = WriteReportFile(calls, path, report) ? ReportSaved : SaveFailed;
        }
    }
    FreeWindowText(filter);
    FreeWindowText(extension);
    FreeWindowText(name);
    FreeWindowText(folder);
    if (path != NULL) HeapFree(GetProcessHeap(), 0, path);
    return outcome;
}
