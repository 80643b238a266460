/*
 * The dump that velk-record writes, apart from where its answers come from
 * and where its lines go, so that a test can record a fake processor:
 * every standard and extended leaf up to the highest the processor
 * reports, one line each, "CPUID LLLLLLLL: EAX-EBX-ECX-EDX"; leaf 2 once
 * per result set; leaves 4 and 0x8000001D once per cache subleaf, each
 * line marked "[SL nn]", up to the first subleaf of type 0 and at most 16
 * (as many as the report reads).
 */
#ifndef VELK32_TOOLS_CPUID_RECORD_H
#define VELK32_TOOLS_CPUID_RECORD_H

#ifdef __cplusplus
extern "C" {
#endif

/* CPUID with EAX = leaf and ECX = subleaf: EAX, EBX, ECX, EDX. */
typedef void (*CpuidRecordRun)(unsigned long leaf, unsigned long subleaf, unsigned long registers[4]);
/* One line of the dump, with its line feed; nonzero when it was written. */
typedef int (*CpuidRecordWrite)(void* context, const char* line);

/* Writes the dump after a first comment line; nonzero when every line was
   written. */
int WriteCpuidRecord(CpuidRecordRun run, CpuidRecordWrite write, void* context);

#ifdef __cplusplus
}
#endif

#endif
