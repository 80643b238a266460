/*
 * Walks the standard and then the extended CPUID leaves through the caller's run callback, formats
 * each answer as a line of text and hands it to the caller's write callback. A Recorder carries
 * both callbacks and the overall result down through the range, cache and line steps. A failed
 * write does not stop the walk; it only clears the result.
 */
#include "record/cpuid_record.h"

#include <stdio.h>

/* A highest leaf beyond these is filler, not an answer. */
#define HIGHEST_STANDARD_LEAF 0xFFul
#define HIGHEST_EXTENDED_LEAF 0x800000FFul
#define MOST_CACHE_SUBLEAVES 16ul

typedef struct {
    CpuidRecordRun Run;
    CpuidRecordWrite Write;
    void* Context;
    int Written;
} Recorder;

static unsigned long WriteLeaf(Recorder* recorder, unsigned long leaf, unsigned long subleaf, int marked) {
    unsigned long r[4];
    /* With 32-bit values the longest line, a marked one, takes 60 characters and the terminator. */
    char line[96];
    recorder->Run(leaf, subleaf, r);
    if (marked)
        sprintf(line, "CPUID %08lX: %08lX-%08lX-%08lX-%08lX [SL %02lX]\n", leaf, r[0], r[1], r[2], r[3],
                subleaf);
    else
        sprintf(line, "CPUID %08lX: %08lX-%08lX-%08lX-%08lX\n", leaf, r[0], r[1], r[2], r[3]);
    if (!recorder->Write(recorder->Context, line)) recorder->Written = 0;
    return r[0];
}

/* The leaves that list one cache per subleaf: the type in EAX bits 4-0, 0
   after the last cache. Subleaf 0 is written whatever its type. */
static void WriteCacheSubleaves(Recorder* recorder, unsigned long leaf) {
    unsigned long subleaf;
    for (subleaf = 0; subleaf < MOST_CACHE_SUBLEAVES; ++subleaf) {
        const unsigned long eax = WriteLeaf(recorder, leaf, subleaf, 1);
        if ((eax & 0x1F) == 0) return;
    }
}

static void WriteRange(Recorder* recorder, unsigned long first, unsigned long cap) {
    /* EAX of a range's first leaf is the range's highest leaf, so that line is written even when
       nothing follows it. */
    const unsigned long highest = WriteLeaf(recorder, first, 0, 0);
    unsigned long leaf;
    /* Without this bound a filler answer such as 0xFFFFFFFF would keep the loop below running for
       billions of leaves. */
    if (highest < first || highest > cap) return;
    for (leaf = first + 1; leaf <= highest; ++leaf) {
        if (leaf == 4 || leaf == 0x8000001Dul) {
            WriteCacheSubleaves(recorder, leaf);
        } else if (leaf == 2) {
            /* The low byte of the first set counts the sets. */
            const unsigned long sets = WriteLeaf(recorder, 2, 0, 0) & 0xFF;
            unsigned long set;
            /* Set 1 was written by the call above: a low byte of 3 adds two lines, 0 or 1 adds
               none. */
            for (set = 1; set < sets; ++set) WriteLeaf(recorder, 2, 0, 0);
        } else {
            WriteLeaf(recorder, leaf, 0, 0);
        }
    }
}

int WriteCpuidRecord(CpuidRecordRun run, CpuidRecordWrite write, void* context) {
    Recorder recorder;
    recorder.Run = run;
    recorder.Write = write;
    recorder.Context = context;
    recorder.Written = write(context, "# recorded by velk-record\n");
    WriteRange(&recorder, 0, HIGHEST_STANDARD_LEAF);
    WriteRange(&recorder, 0x80000000ul, HIGHEST_EXTENDED_LEAF);
    return recorder.Written;
}
