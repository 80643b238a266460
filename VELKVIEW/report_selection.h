/* Which bytes of the report a selection of the edit control covers. */
#ifndef VELKVIEW_REPORT_SELECTION_H
#define VELKVIEW_REPORT_SELECTION_H

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ByteRange {
    DWORD First; /* the first byte of the selection */
    DWORD End;   /* one past its last byte; First when nothing is selected */
} ByteRange;

/* What the edit control's positions count. */
typedef enum SelectionUnit {
    SelectionInUtf16, /* a wide control: one per character of code page 932 */
    SelectionInBytes, /* an ANSI control: one per byte */
} SelectionUnit;

/* Maps the positions [start, end) that EM_GETSEL gives for the shown report
   (length bytes of code page 932) onto its bytes. Positions past the end stop
   at the end; a selection that splits a two-byte character (an ANSI control
   on a single-byte code page can) grows to hold the whole character. */
ByteRange SelectedBytes(const char* report, DWORD length, DWORD start, DWORD end, SelectionUnit unit);

#ifdef __cplusplus
}
#endif

#endif
