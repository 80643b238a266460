/*
 * velk-record: writes this machine's CPUID leaves, read through VELK32.dll,
 * as a dump that velk-replay reads. Leaf 2 appears once per result set;
 * every leaf is asked with ECX = 0.
 */
#include <stdio.h>

#include "velk32.h"

/* A highest leaf beyond these is filler, not an answer. */
#define HIGHEST_STANDARD_LEAF 0xFFul
#define HIGHEST_EXTENDED_LEAF 0x800000FFul

static DWORD WriteLeaf(DWORD leaf) {
    DWORD eax, ebx, ecx, edx;
    velk32_CpuidFunction(leaf, &eax, &ebx, &ecx, &edx);
    printf("CPUID %08lX: %08lX-%08lX-%08lX-%08lX\n", (unsigned long)leaf, (unsigned long)eax,
           (unsigned long)ebx, (unsigned long)ecx, (unsigned long)edx);
    return eax;
}

static void WriteRange(DWORD first, DWORD cap) {
    DWORD highest = WriteLeaf(first);
    DWORD leaf;
    if (highest < first || highest > cap) return;
    for (leaf = first + 1; leaf <= highest; ++leaf) {
        DWORD eax = WriteLeaf(leaf);
        if (leaf == 2) {
            /* The low byte of the first set counts the sets. */
            DWORD set;
            for (set = 1; set < (eax & 0xFF); ++set) WriteLeaf(2);
        }
    }
}

int main(void) {
    if (velk32_GetCpuid() == 0) {
        fprintf(stderr, "velk-record: this processor has no CPUID\n");
        return 1;
    }
    printf("# recorded by velk-record\n");
    WriteRange(0, HIGHEST_STANDARD_LEAF);
    WriteRange(0x80000000ul, HIGHEST_EXTENDED_LEAF);
    return fflush(stdout) == 0 ? 0 : 1;
}
