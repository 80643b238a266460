/* The report in UTF-16: velk32_GetEnvironment gives code page 932 text,
   which MultiByteToWideChar(932, ...) turns into UTF-16 whatever the
   system's own code page is. The program writes the UTF-16 text, with a
   byte order mark, to the file it is given, or to its standard output. */
#include <stdio.h>
#include <stdlib.h>

#include "velk32.h"

/* The report as a NUL-terminated UTF-16 text the caller frees, or NULL. */
static WCHAR* ReportInUtf16(void) {
    HGLOBAL block = velk32_GetEnvironment();
    const char* text;
    WCHAR* wide = NULL;
    int length;

    if (block == NULL) return NULL;
    text = (const char*)GlobalLock(block);
    /* -1: the source is NUL-terminated and the count includes the NUL. */
    length = MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, text, -1, NULL, 0);
    if (length > 0) {
        wide = (WCHAR*)malloc(length * sizeof(WCHAR));
        if (wide != NULL &&
            MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, text, -1, wide, length) != length) {
            free(wide);
            wide = NULL;
        }
    }
    GlobalUnlock(block);
    GlobalFree(block);
    return wide;
}

int main(int argc, char** argv) {
    static const WCHAR bom = 0xFEFF;
    WCHAR* report = ReportInUtf16();
    HANDLE out;
    DWORD written;
    int ok;

    if (report == NULL) {
        fprintf(stderr, "no report\n");
        return 1;
    }
    out = argc > 1 ? CreateFileA(argv[1], GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL)
                   : GetStdHandle(STD_OUTPUT_HANDLE);
    if (out == INVALID_HANDLE_VALUE) {
        fprintf(stderr, "cannot write %s\n", argc > 1 ? argv[1] : "to standard output");
        free(report);
        return 1;
    }
    ok = WriteFile(out, &bom, sizeof bom, &written, NULL) &&
         WriteFile(out, report, (DWORD)(lstrlenW(report) * sizeof(WCHAR)), &written, NULL);
    if (argc > 1) CloseHandle(out);
    free(report);
    return ok ? 0 : 1;
}
