/*
 * Copies the source's global block into a process heap buffer that the ShownReport owns until the
 * next successful take or a release.
 */
#include "shown_report.h"

BOOL TakeReport(ShownReport* report, ReportSource source) {
    HGLOBAL block = source();
    const char* text;
    char* copy = NULL;
    DWORD length = 0;
    if (block == NULL) return FALSE;
    text = (const char*)GlobalLock(block);
    if (text != NULL) {
        length = (DWORD)lstrlenA(text);
        copy = (char*)HeapAlloc(GetProcessHeap(), 0, length + 1);
        if (copy != NULL) lstrcpynA(copy, text, (int)length + 1);
        GlobalUnlock(block);
    }
    GlobalFree(block);
    if (copy == NULL) return FALSE;
    /* The old report goes only once the new copy exists, so Bytes must already be null or a
       process heap block. */
    ReleaseReport(report);
    report->Bytes = copy;
    report->Length = length;
    return TRUE;
}

void ReleaseReport(ShownReport* report) {
    if (report->Bytes != NULL) HeapFree(GetProcessHeap(), 0, report->Bytes);
    report->Bytes = NULL;
    report->Length = 0;
}

DWORD WidestLine(const ShownReport* report) {
    DWORD widest = 0;
    DWORD start = 0;
    DWORD i;
    for (i = 0; i <= report->Length; i++) {
        /* Testing the end first keeps a released report's null Bytes unread and measures an
           unended last line: "ab\r\ncde" gives 2, 0, then 3. */
        if (i == report->Length || report->Bytes[i] == '\r' || report->Bytes[i] == '\n') {
            if (i - start > widest) widest = i - start;
            start = i + 1;
        }
    }
    return widest;
}
