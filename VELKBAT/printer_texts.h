/* The failure lines of the console program, from its string table in the
   user's interface language. */
#ifndef VELKBAT_PRINTER_TEXTS_H
#define VELKBAT_PRINTER_TEXTS_H

#define TextNoReport 1
#define TextUnreadableReport 2
#define TextFailedWrite 3

#ifndef RC_INVOKED
#include "print_report.h"

/* The lines as code page 932 text, each in a buffer of the process heap
   that lives as long as the program; an English fallback where the string
   table cannot be read or converted. */
PrinterTexts LoadPrinterTexts(void);
#endif

#endif
