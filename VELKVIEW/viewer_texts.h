/* The window's own texts, in code page 932 like the report. */
#ifndef VELKVIEW_VIEWER_TEXTS_H
#define VELKVIEW_VIEWER_TEXTS_H

extern const char ViewerTitle[];
extern const char NoReportMessage[];
extern const char NoRefreshMessage[];
extern const char NoCopyMessage[];
extern const char NoSaveMessage[];
extern const char NoWindowMessage[];
extern const char SaveFilter[];    /* pairs of description and pattern, each ending in a NUL */
extern const int SaveFilterLength; /* its bytes, the last NUL included */
extern const char SaveDefaultName[];
extern const char SaveDefaultExtension[];
/* Face names of the fixed-pitch Japanese font, as a Japanese system names it
   and as any other does. */
extern const char JapaneseFontFace[];
extern const char JapaneseFontFaceLatin[];

#endif
