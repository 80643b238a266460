#include "print_report.h"

#include "velk32.h"

/* The bytes of text and a newline once every LF is CR LF. */
static DWORD TranslatedLength(const char* text) {
    DWORD length = 2;
    for (; *text != '\0'; text++) length += *text == '\n' ? 2 : 1;
    return length;
}

/* Text and a newline with every LF as CR LF, the bytes that a C runtime's
   text mode wrote: the report's CR LF pairs become CR CR LF. Returns the
   bytes written to buffer. */
static DWORD TranslateLineEnds(const char* text, char* buffer) {
    char* end = buffer;
    for (; *text != '\0'; text++) {
        if (*text == '\n') *end++ = '\r';
        *end++ = *text;
    }
    *end++ = '\r';
    *end++ = '\n';
    return (DWORD)(end - buffer);
}

/* WriteFile until every byte is out. False at the first write that fails
   or takes nothing: a full disk, a closed handle or pipe, a handle opened
   for reading, a full non-blocking pipe. */
static BOOL WriteBytes(HANDLE out, const char* bytes, DWORD length, const ConsoleFunctions* console) {
    while (length != 0) {
        DWORD written = 0;
        if (!console->WriteFile(out, bytes, length, &written, NULL) || written == 0 || written > length)
            return FALSE;
        bytes += written;
        length -= written;
    }
    return TRUE;
}

typedef enum WideWrite { WideWritten, WideNotWritten, WideFailed } WideWrite;

/* The bytes as UTF-16 through WriteConsoleW, so that a console of any code
   page shows the Japanese text. WideNotWritten when nothing reached the
   console: no WriteConsoleW, no code page 932 on the system, no memory for
   the conversion, or a WriteConsoleW that refuses at once. */
static WideWrite WriteWide(HANDLE out, const char* bytes, DWORD length, const ConsoleFunctions* console) {
    WideWrite result = WideWritten;
    WCHAR* wide;
    int count;
    DWORD done = 0;

    if (console->WriteConsoleW == NULL) return WideNotWritten;
    count = MultiByteToWideChar(VELK32_CODE_PAGE, 0, bytes, (int)length, NULL, 0);
    if (count <= 0) return WideNotWritten;
    wide = (WCHAR*)HeapAlloc(GetProcessHeap(), 0, (DWORD)count * sizeof(WCHAR));
    if (wide == NULL) return WideNotWritten;
    if (MultiByteToWideChar(VELK32_CODE_PAGE, 0, bytes, (int)length, wide, count) != count) {
        HeapFree(GetProcessHeap(), 0, wide);
        return WideNotWritten;
    }
    while (done < (DWORD)count) {
        DWORD written = 0;
        if (!console->WriteConsoleW(out, wide + done, (DWORD)count - done, &written, NULL) || written == 0 ||
            written > (DWORD)count - done) {
            result = done == 0 ? WideNotWritten : WideFailed;
            break;
        }
        done += written;
    }
    HeapFree(GetProcessHeap(), 0, wide);
    return result;
}

/* Text and a newline to out, as PrintReport describes. False when they did
   not all arrive. */
static BOOL WriteLine(HANDLE out, const char* text, const ConsoleFunctions* console) {
    DWORD mode;
    DWORD length;
    BOOL written;
    char* bytes = (char*)HeapAlloc(GetProcessHeap(), 0, TranslatedLength(text));

    if (bytes == NULL) return FALSE;
    length = TranslateLineEnds(text, bytes);
    if (console->GetConsoleMode(out, &mode)) {
        WideWrite wide = WriteWide(out, bytes, length, console);
        written = wide == WideNotWritten ? WriteBytes(out, bytes, length, console) : wide == WideWritten;
    } else {
        written = WriteBytes(out, bytes, length, console);
    }
    HeapFree(GetProcessHeap(), 0, bytes);
    return written;
}

/* Where the error stream is gone as well, the status alone tells. */
static int Fail(HANDLE err, const ConsoleFunctions* console, const char* message) {
    WriteLine(err, message, console);
    return 1;
}

int PrintReport(ReportSource source, HANDLE out, HANDLE err, const ConsoleFunctions* console,
                const PrinterTexts* texts) {
    HGLOBAL block = source();
    const char* text;
    BOOL written;

    /* A null handle is the library's only failure: nothing to lock or free,
       and a failure must not end with status 0. */
    if (block == NULL) return Fail(err, console, texts->NoReport);

    /* A block that cannot be locked holds no report that can be shown:
       released, and a failure too. */
    text = (const char*)GlobalLock(block);
    if (text == NULL) {
        GlobalFree(block);
        return Fail(err, console, texts->UnreadableReport);
    }

    /* A report that did not arrive whole is a failure: a truncated file
       must not look like a good one to the batch file that made it. */
    written = WriteLine(out, text, console);
    GlobalUnlock(block);
    GlobalFree(block);
    if (!written) return Fail(err, console, texts->FailedWrite);
    return 0;
}
