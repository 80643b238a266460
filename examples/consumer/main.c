/* Prints the first line of the environment report. */
#include <stdio.h>
#include <string.h>

#include "velk32.h"

int main(void) {
    HGLOBAL block = velk32_GetEnvironment();
    const char* text;
    size_t length;

    if (block == NULL) return 1;
    text = (const char*)GlobalLock(block);
    length = strcspn(text, "\r\n");
    printf("%.*s\n", (int)length, text);
    GlobalUnlock(block);
    GlobalFree(block);
    return 0;
}
