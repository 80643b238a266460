/*
 * velk-record, or --help: writes this machine's CPUID leaves, read through
 * VELK32.dll, as a dump that velk-replay reads. Leaf 2 appears once per
 * result set; every leaf is asked with ECX = 0.
 */
#include <stdio.h>
#include <string.h>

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

static const char Usage[] = "usage: velk-record > DUMPFILE\n";

static const char Help[] =
    "\n"
    "Writes the CPUID leaves of this machine's processor, read through\n"
    "VELK32.dll, to standard output as a dump: one line per leaf,\n"
    "\"CPUID LLLLLLLL: EAX-EBX-ECX-EDX\", every standard and extended leaf up to\n"
    "the highest the processor reports. velk-replay DUMPFILE prints the\n"
    "report's processor section from it, on any machine.\n"
    "\n"
    "  --help    this text\n"
    "\n"
    "Exit status: 0 written, 1 no CPUID or a failed write, 2 a wrong command\n"
    "line.\n";

int main(int argc, char** argv) {
    if (argc == 2 && (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0)) {
        const int written = fputs(Usage, stdout) >= 0 && fputs(Help, stdout) >= 0;
        return fflush(stdout) == 0 && written ? 0 : 1;
    }
    /* It takes no arguments: one it ignored could be a file the user meant
       it to write. */
    if (argc != 1) {
        fputs(Usage, stderr);
        return 2;
    }
    if (velk32_GetCpuid() == 0) {
        fprintf(stderr, "velk-record: this processor has no CPUID\n");
        return 1;
    }
    printf("# recorded by velk-record\n");
    WriteRange(0, HIGHEST_STANDARD_LEAF);
    WriteRange(0x80000000ul, HIGHEST_EXTENDED_LEAF);
    /* A write that failed before the flush (unbuffered to a device, or a
       buffer that filled on a full disk) shows only in the error flag. */
    return fflush(stdout) == 0 && !ferror(stdout) ? 0 : 1;
}
