/* The report in UTF-16: velk32_GetEnvironment gives code page 932 text,
   which MultiByteToWideChar(VELK32_CODE_PAGE, ...) turns into UTF-16 whatever the
   system's own code page is, where code page 932 is installed (a Western
   Windows 95 to XP has it only with East Asian support). On a console the program shows the text with
   WriteConsoleW, so that it reads right whatever the console's code page;
   to the file it is given, or to a redirected standard output, it writes
   the UTF-16 text with a byte order mark. */
#include <stdio.h>
#include <stdlib.h>

#include "velk32.h"

/* The report as a NUL-terminated UTF-16 text the caller frees, or NULL
   (no report, or no code page 932 to convert it from). */
static WCHAR* ReportInUtf16(void) {
    HGLOBAL block = velk32_GetEnvironment();
    const char* text;
    WCHAR* wide = NULL;
    int length;

    if (block == NULL) return NULL;
    if (!IsValidCodePage(VELK32_CODE_PAGE)) {
        GlobalFree(block);
        return NULL;
    }
    text = (const char*)GlobalLock(block);
    /* -1: the source is NUL-terminated and the count includes the NUL. */
    length = MultiByteToWideChar(VELK32_CODE_PAGE, MB_ERR_INVALID_CHARS, text, -1, NULL, 0);
    if (length > 0) {
        wide = (WCHAR*)malloc(length * sizeof(WCHAR));
        if (wide != NULL &&
            MultiByteToWideChar(VELK32_CODE_PAGE, MB_ERR_INVALID_CHARS, text, -1, wide, length) != length) {
            free(wide);
            wide = NULL;
        }
    }
    GlobalUnlock(block);
    GlobalFree(block);
    return wide;
}

/* Every character through WriteConsoleW, which may take fewer than it is
   given. */
static int ShowOnConsole(HANDLE console, const WCHAR* text) {
    DWORD left = (DWORD)lstrlenW(text);
    while (left > 0) {
        DWORD written = 0;
        if (!WriteConsoleW(console, text, left, &written, NULL) || written == 0) return 0;
        text += written;
        left -= written;
    }
    return 1;
}

int main(int argc, char** argv) {
    static const WCHAR bom = 0xFEFF;
    WCHAR* report = ReportInUtf16();
    HANDLE out;
    DWORD written, mode;
    int ok;

    if (report == NULL) {
        fprintf(stderr, IsValidCodePage(VELK32_CODE_PAGE)
                            ? "no report\n"
                            : "code page 932 is not installed: the report cannot be converted\n");
        return 1;
    }
    out = argc > 1 ? CreateFileA(argv[1], GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL)
                   : GetStdHandle(STD_OUTPUT_HANDLE);
    if (out == INVALID_HANDLE_VALUE) {
        fprintf(stderr, "cannot write %s\n", argc > 1 ? argv[1] : "to standard output");
        free(report);
        return 1;
    }
    if (argc <= 1 && GetConsoleMode(out, &mode)) {
        ok = ShowOnConsole(out, report);
    } else {
        ok = WriteFile(out, &bom, sizeof bom, &written, NULL) &&
             WriteFile(out, report, (DWORD)(lstrlenW(report) * sizeof(WCHAR)), &written, NULL);
    }
    if (argc > 1) CloseHandle(out);
    free(report);
    return ok ? 0 : 1;
}
