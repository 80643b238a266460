/* The byte functions of the images, in place of the C runtime's: GCC calls
 * memcpy, memmove, memset and memcmp for copies and comparisons of its own
 * making, and the library's code calls strlen and strcmp. A retail
 * Windows 95 has no C runtime DLL to take them from.
 *
 * This file is compiled with -fno-builtin and
 * -fno-tree-loop-distribute-patterns, so that GCC does not see these loops
 * as the functions they are and turn them into calls to themselves.
 *
 * strcmp compares bytes as unsigned values, exactly; lstrcmpA would compare
 * by the user's locale, which is no test of equality. */
#include <stddef.h>

void* memcpy(void* target, const void* source, size_t count) {
    unsigned char* to = (unsigned char*)target;
    const unsigned char* from = (const unsigned char*)source;
    while (count-- != 0) *to++ = *from++;
    return target;
}

void* memmove(void* target, const void* source, size_t count) {
    unsigned char* to = (unsigned char*)target;
    const unsigned char* from = (const unsigned char*)source;
    if (to < from) {
        while (count-- != 0) *to++ = *from++;
    } else {
        while (count != 0) {
            count--;
            to[count] = from[count];
        }
    }
    return target;
}

void* memset(void* target, int value, size_t count) {
    unsigned char* to = (unsigned char*)target;
    while (count-- != 0) *to++ = (unsigned char)value;
    return target;
}

int memcmp(const void* left, const void* right, size_t count) {
    const unsigned char* a = (const unsigned char*)left;
    const unsigned char* b = (const unsigned char*)right;
    for (; count != 0; count--, a++, b++) {
        if (*a != *b) return *a < *b ? -1 : 1;
    }
    return 0;
}

size_t strlen(const char* text) {
    const char* end = text;
    while (*end != '\0') end++;
    return (size_t)(end - text);
}

int strcmp(const char* left, const char* right) {
    const unsigned char* a = (const unsigned char*)left;
    const unsigned char* b = (const unsigned char*)right;
    while (*a != '\0' && *a == *b) {
        a++;
        b++;
    }
    return *a == *b ? 0 : (*a < *b ? -1 : 1);
}
