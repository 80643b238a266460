/*
 * velk-record, or --help: writes this machine's CPUID leaves as a dump that
 * velk-replay reads (record/cpuid_record.h). Every leaf with ECX = 0 is read
 * through VELK32.dll, as the library's export runs it; the library exports
 * no subleaf, so the cache subleaves above 0 of leaves 4 and 0x8000001D run
 * the instruction here.
 */
#include <cpuid.h>
#include <stdio.h>
#include <string.h>

#include "record/cpuid_record.h"
#include "velk32.h"

static void RunCpuid(unsigned long leaf, unsigned long subleaf, unsigned long registers[4]) {
    DWORD eax, ebx, ecx, edx;
    if (subleaf == 0) {
        velk32_CpuidFunction(leaf, &eax, &ebx, &ecx, &edx);
    } else {
        unsigned int a, b, c, d;
        __cpuid_count((unsigned int)leaf, (unsigned int)subleaf, a, b, c, d);
        eax = a;
        ebx = b;
        ecx = c;
        edx = d;
    }
    registers[0] = eax;
    registers[1] = ebx;
    registers[2] = ecx;
    registers[3] = edx;
}

static int WriteToStandardOutput(void* context, const char* line) {
    (void)context;
    return fputs(line, stdout) >= 0;
}

static const char Usage[] = "usage: velk-record > DUMPFILE\n";

static const char Help[] =
    "\n"
    "Writes the CPUID leaves of this machine's processor, read through\n"
    "VELK32.dll, to standard output as a dump: one line per leaf,\n"
    "\"CPUID LLLLLLLL: EAX-EBX-ECX-EDX\", every standard and extended leaf up to\n"
    "the highest the processor reports, leaf 2 once per result set and the\n"
    "cache leaves 4 and 0x8000001D once per subleaf (\"[SL nn]\").\n"
    "velk-replay DUMPFILE prints the report's processor section from it, on\n"
    "any machine.\n"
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
    {
        const int written = WriteCpuidRecord(RunCpuid, WriteToStandardOutput, NULL);
        /* The runtime may write each line out as it goes and keep nothing
           for the last flush: only the stream's error flag then tells of a
           write that failed on the way. */
        return fflush(stdout) == 0 && !ferror(stdout) && written ? 0 : 1;
    }
}
