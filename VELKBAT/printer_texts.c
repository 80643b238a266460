#include "printer_texts.h"

#include "velk32.h"

/* Room for the longest line of the string table, with room to spare. */
#define TextBytes 256

static char Lines[3][TextBytes];

/* The string id of the table as code page 932 text in line. The block of
   the user's interface language is the one FindResource picks, as
   LoadString would (the console program does not import USER32). Only
   ASCII needs no code page 932: a system without it gets the English
   block anyway. */
static const char* LoadText(UINT id, char* line) {
    HRSRC found = FindResourceA(NULL, MAKEINTRESOURCEA(id / 16 + 1), RT_STRING);
    HGLOBAL loaded = found != NULL ? LoadResource(NULL, found) : NULL;
    const WCHAR* entry = loaded != NULL ? (const WCHAR*)LockResource(loaded) : NULL;
    const WCHAR* end = entry + (found != NULL ? SizeofResource(NULL, found) / sizeof(WCHAR) : 0);
    UINT i;
    int bytes;

    /* A block holds 16 strings, each its length in units, then its units. */
    for (i = 0; entry != NULL && entry < end && i < id % 16; i++) entry += 1 + *entry;
    /* Never without its table; the fallback only keeps the line there. */
    if (entry == NULL || entry >= end || *entry == 0 || entry + 1 + *entry > end) return "VELKBAT: error";
    bytes = WideCharToMultiByte(VELK32_CODE_PAGE, 0, entry + 1, *entry, line, TextBytes - 1, NULL, NULL);
    if (bytes <= 0) {
        for (bytes = 0; bytes < *entry && bytes < TextBytes - 1 && entry[1 + bytes] < 0x80; bytes++)
            line[bytes] = (char)entry[1 + bytes];
        if (bytes < *entry) return "VELKBAT: error";
    }
    line[bytes] = '\0';
    return line;
}

PrinterTexts LoadPrinterTexts(void) {
    PrinterTexts texts;
    texts.NoReport = LoadText(TextNoReport, Lines[0]);
    texts.UnreadableReport = LoadText(TextUnreadableReport, Lines[1]);
    texts.FailedWrite = LoadText(TextFailedWrite, Lines[2]);
    return texts;
}
