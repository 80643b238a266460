#include "print_report.h"

static const char NoReportMessage[] = "VELKBAT: 環境情報を取得できませんでした（メモリ不足）。";
static const char UnreadableReportMessage[] = "VELKBAT: 環境情報のメモリブロックを読み出せませんでした。";

static int Fail(FILE* err, const char* message) {
    fputs(message, err);
    fputc('\n', err);
    return 1;
}

int PrintReport(ReportSource source, FILE* out, FILE* err) {
    HGLOBAL block = source();
    const char* text;

    /* A null handle is the library's only failure: nothing to lock or free,
       and a failure must not end with status 0. */
    if (block == NULL) return Fail(err, NoReportMessage);

    /* A block that cannot be locked holds no report that can be shown:
       released, and a failure too. */
    text = (const char*)GlobalLock(block);
    if (text == NULL) {
        GlobalFree(block);
        return Fail(err, UnreadableReportMessage);
    }

    /* The write's result is not examined: the block is released and the
       status is 0 whatever the stream did. */
    fputs(text, out);
    fputc('\n', out);
    fflush(out);
    GlobalUnlock(block);
    GlobalFree(block);
    return 0;
}
