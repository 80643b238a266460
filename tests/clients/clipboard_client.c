/* One step of a clipboard scenario per run, so that the steps are separate
   processes as they are between applications:
     copy            call velk32_CopyToClipboard and print its result
     report          write the report of velk32_GetEnvironment, raw
     put TEXT        put TEXT as CF_TEXT and a private marker format
     text            write the clipboard's CF_TEXT, raw, up to its NUL
     unicode         write the clipboard's CF_UNICODETEXT as UTF-16LE, no NUL
     formats         print the clipboard's formats, one a line (registered
                     ones by name), and the CF_LOCALE value when there is one
     acp             print the ANSI code page
     hold            open the clipboard with a window of our own, print
                     "held 1", keep it open until standard input ends
     wait            print "waiting" and live until standard input ends
     own null|window open the clipboard on this thread (without a window or
                     with one of our own), then call velk32_CopyToClipboard
                     and print its result, the CF_TEXT still readable and
                     whether our CloseClipboard succeeds; "own null empty" empties it first */
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include "velk32.h"

static const char MarkerFormatName[] = "VELK32 test marker";

static void WaitForEndOfInput(void) {
    char line[64];
    while (fgets(line, sizeof line, stdin) != NULL) {
    }
}

static int WriteRaw(const void* bytes, size_t size) {
    _setmode(_fileno(stdout), _O_BINARY);
    return fwrite(bytes, 1, size, stdout) == size ? 0 : 1;
}

static HGLOBAL BlockOf(const void* bytes, size_t size) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (block != NULL) {
        memcpy(GlobalLock(block), bytes, size);
        GlobalUnlock(block);
    }
    return block;
}

static int Put(const char* text) {
    if (!OpenClipboard(NULL)) return 1;
    EmptyClipboard();
    SetClipboardData(CF_TEXT, BlockOf(text, strlen(text) + 1));
    SetClipboardData(RegisterClipboardFormatA(MarkerFormatName), BlockOf("marker", 7));
    CloseClipboard();
    return 0;
}

static int WriteFormat(UINT format) {
    HANDLE data;
    const char* bytes;
    size_t size;
    int status = 1;
    if (!OpenClipboard(NULL)) return 1;
    data = GetClipboardData(format);
    bytes = data != NULL ? (const char*)GlobalLock(data) : NULL;
    if (bytes != NULL) {
        if (format == CF_UNICODETEXT) {
            size = wcslen((const wchar_t*)bytes) * sizeof(wchar_t);
        } else {
            size = strlen(bytes);
        }
        status = WriteRaw(bytes, size);
        GlobalUnlock(data);
    }
    CloseClipboard();
    return status;
}

static int ListFormats(void) {
    UINT format = 0;
    HANDLE locale;
    char name[128];
    if (!OpenClipboard(NULL)) return 1;
    while ((format = EnumClipboardFormats(format)) != 0) {
        if (GetClipboardFormatNameA(format, name, sizeof name) > 0) {
            printf("%s\n", name);
        } else {
            printf("%u\n", format);
        }
    }
    locale = GetClipboardData(CF_LOCALE);
    if (locale != NULL) {
        printf("locale %04lx\n", (unsigned long)*(const LCID*)GlobalLock(locale));
        GlobalUnlock(locale);
    }
    CloseClipboard();
    return 0;
}

static int Hold(void) {
    HWND window = CreateWindowA("STATIC", "holder", 0, 0, 0, 10, 10, NULL, NULL, NULL, NULL);
    const BOOL held = window != NULL && OpenClipboard(window);
    printf("held %d\n", held ? 1 : 0);
    fflush(stdout);
    WaitForEndOfInput();
    if (held) CloseClipboard();
    if (window != NULL) DestroyWindow(window);
    return held ? 0 : 1;
}

static int CopyWhileOwnIsOpen(int withWindow, int empty) {
    HWND window = withWindow ? CreateWindowA("STATIC", "own", 0, 0, 0, 10, 10, NULL, NULL, NULL, NULL) : NULL;
    HANDLE text;
    if (withWindow && window == NULL) return 1;
    if (!OpenClipboard(window)) return 1;
    if (empty) EmptyClipboard();
    printf("copy %d\n", velk32_CopyToClipboard());
    /* GetClipboardData reads only while this thread has the clipboard open,
       and CloseClipboard fails once it has been closed. */
    text = GetClipboardData(CF_TEXT);
    printf("text %s\n", text != NULL ? (const char*)GlobalLock(text) : "(none)");
    if (text != NULL) GlobalUnlock(text);
    printf("closed %d\n", CloseClipboard() ? 1 : 0);
    if (window != NULL) DestroyWindow(window);
    return 0;
}

static int Report(void) {
    HGLOBAL block = velk32_GetEnvironment();
    const char* text;
    int status;
    if (block == NULL) return 1;
    text = (const char*)GlobalLock(block);
    status = WriteRaw(text, strlen(text));
    GlobalUnlock(block);
    GlobalFree(block);
    return status;
}

int main(int argc, char** argv) {
    const char* step = argc > 1 ? argv[1] : "";
    if (strcmp(step, "copy") == 0) {
        printf("%d\n", velk32_CopyToClipboard());
        return 0;
    }
    if (strcmp(step, "report") == 0) return Report();
    if (strcmp(step, "put") == 0 && argc > 2) return Put(argv[2]);
    if (strcmp(step, "text") == 0) return WriteFormat(CF_TEXT);
    if (strcmp(step, "unicode") == 0) return WriteFormat(CF_UNICODETEXT);
    if (strcmp(step, "formats") == 0) return ListFormats();
    if (strcmp(step, "acp") == 0) {
        printf("%u\n", GetACP());
        return 0;
    }
    if (strcmp(step, "hold") == 0) return Hold();
    if (strcmp(step, "own") == 0 && argc > 2)
        return CopyWhileOwnIsOpen(strcmp(argv[2], "window") == 0, argc > 3 && strcmp(argv[3], "empty") == 0);
    if (strcmp(step, "wait") == 0) {
        printf("waiting\n");
        fflush(stdout);
        WaitForEndOfInput();
        return 0;
    }
    fprintf(stderr,
            "usage: clipboard_client copy|report|put TEXT|text|unicode|formats|acp|hold|wait|own null|window "
            "[empty]\n");
    return 2;
}
