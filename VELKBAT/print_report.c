#include "print_report.h"

static const char NoReportMessage[] = "VELKBAT: 環境情報を取得できませんでした（メモリ不足）。";

int PrintReport(ReportSource source, FILE* out, FILE* err) {
    HGLOBAL block = source();
    const char* text;

    /* A null handle is the library's only failure: nothing to lock or free,
       and a failure must not end with status 0. */
    if (block == NULL) {
        fputs(NoReportMessage, err);
        fputc('\n', err);
        return 1;
    }

    text = (const char*)GlobalLock(block);
    if (text != NULL) {
        /* The write's result is not examined: the block is released and the
           status is 0 whatever the stream did. */
        fputs(text, out);
        fputc('\n', out);
        fflush(out);
        GlobalUnlock(block);
    }
    GlobalFree(block);
    return 0;
}
