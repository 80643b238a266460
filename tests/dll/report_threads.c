/* report_threads [REPORT_THREADS REPORTS FACT_THREADS]
 *
 * VELK32.dll called as a host program calls it from several threads at once.
 * One report is built alone first; then REPORT_THREADS threads (8) build
 * REPORTS reports each (25), while FACT_THREADS threads (4) call the
 * single-fact exports over and over. Every report must be the lone one in
 * every line but those that move by themselves (the clock, the memory lines
 * and the date), and each memory line's byte counts must agree with its own
 * MB figures; every fact must be what the lone call gave. Prints each fault
 * (the first few) and a summary; exits 1 on any fault. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include "velk32.h"

enum { MaxThreads = 64, MaxLines = 512, MaxShownFaults = 10 };

/* Lines whose values move between two reports of one machine. */
static const char* const MovingLabels[] = {"CPUクロック  :", "物理メモリ残 :", "スワップ残   :",
                                           "仮想メモリ残 :", "メモリ使用率 :", "日付時刻     :"};
static const char* const MemoryLabels[] = {"物理メモリ残 :", "スワップ残   :", "仮想メモリ残 :"};

static char* LoneReport;
static WORD LoneSignature;
static DWORD LoneLeaf0[4];
static DWORD LoneBrand[3][4];
static WORD LoneWinVer;
static SHORT LoneIeVer;

static int ReportsPerThread = 25;
static volatile LONG ReportThreadsLeft;
static volatile LONG WrongReports;
static volatile LONG WrongFacts;
static volatile LONG FactCalls;
static volatile LONG ShownFaults;

static void Fault(const char* format, const char* a, const char* b) {
    if (InterlockedIncrement((LONG*)&ShownFaults) > MaxShownFaults) return;
    printf(format, a, b);
    fflush(stdout);
}

static char* TakeReport(void) {
    HGLOBAL block = velk32_GetEnvironment();
    const char* text;
    char* copy = NULL;
    if (block == NULL) return NULL;
    text = (const char*)GlobalLock(block);
    if (text != NULL) {
        copy = (char*)malloc(strlen(text) + 1);
        if (copy != NULL) strcpy(copy, text);
        GlobalUnlock(block);
    }
    GlobalFree(block);
    return copy;
}

/* Cuts a copy of the report at each CR LF; returns the number of lines. */
static int SplitLines(char* text, char** lines) {
    int count = 0;
    char* at = text;
    while (count < MaxLines) {
        char* end = strstr(at, "\r\n");
        lines[count++] = at;
        if (end == NULL) break;
        *end = '\0';
        at = end + 2;
    }
    return count;
}

static int StartsWith(const char* line, const char* label) {
    return strncmp(line, label, strlen(label)) == 0;
}

static int IsMoving(const char* line) {
    size_t i;
    for (i = 0; i < sizeof MovingLabels / sizeof MovingLabels[0]; ++i)
        if (StartsWith(line, MovingLabels[i])) return 1;
    return 0;
}

/* A grouped count ("1,234,567") after blanks; advances *at past it. */
static int ReadGrouped(const char** at, unsigned long long* value) {
    const char* p = *at;
    int digits = 0;
    while (*p == ' ') ++p;
    *value = 0;
    for (; (*p >= '0' && *p <= '9') || (*p == ',' && digits > 0); ++p) {
        if (*p == ',') continue;
        *value = *value * 10 + (unsigned)(*p - '0');
        ++digits;
    }
    *at = p;
    return digits > 0;
}

static int Expect(const char** at, const char* text) {
    if (strncmp(*at, text, strlen(text)) != 0) return 0;
    *at += strlen(text);
    return 1;
}

/* "%14s /%14s バイト(%5u/%5uMB)": the byte counts shifted by 20 bits are
   the MB figures. */
static int MemoryLineAgrees(const char* line) {
    const char* at = strchr(line, ':') + 1;
    unsigned long long available, total, availableMb, totalMb;
    return ReadGrouped(&at, &available) && Expect(&at, " /") && ReadGrouped(&at, &total) &&
           Expect(&at, " バイト(") && ReadGrouped(&at, &availableMb) && Expect(&at, "/") &&
           ReadGrouped(&at, &totalMb) && Expect(&at, "MB)") && *at == '\0' &&
           (available >> 20) == availableMb && (total >> 20) == totalMb;
}

static int IsMemoryLine(const char* line) {
    size_t i;
    for (i = 0; i < sizeof MemoryLabels / sizeof MemoryLabels[0]; ++i)
        if (StartsWith(line, MemoryLabels[i])) return 1;
    return 0;
}

/* 1 when the report is the lone one, line for line, but for the lines that
   move; those must have the lone report's labels in the same places. */
static int ReportIsRight(const char* report) {
    static char* lone[MaxLines]; /* filled once, before any thread starts */
    static int loneCount;
    static char* loneCopy;
    char* lines[MaxLines];
    char* copy;
    int count, i, right = 1;

    if (loneCopy == NULL) {
        loneCopy = (char*)malloc(strlen(LoneReport) + 1);
        strcpy(loneCopy, LoneReport);
        loneCount = SplitLines(loneCopy, lone);
    }
    if (report == NULL) {
        Fault("no report%s%s\n", "", "");
        return 0;
    }
    copy = (char*)malloc(strlen(report) + 1);
    strcpy(copy, report);
    count = SplitLines(copy, lines);
    if (count != loneCount) {
        Fault("a report of another length; its processor line: %s%s\n", count > 3 ? lines[3] : "", "");
        right = 0;
    }
    for (i = 0; right && i < count; ++i) {
        if (IsMoving(lone[i])) {
            if (strncmp(lines[i], lone[i], (size_t)(strchr(lone[i], ':') - lone[i] + 1)) != 0 ||
                (IsMemoryLine(lines[i]) && !MemoryLineAgrees(lines[i]))) {
                Fault("a moving line is wrong: %s (alone: %s)\n", lines[i], lone[i]);
                right = 0;
            }
        } else if (strcmp(lines[i], lone[i]) != 0) {
            Fault("a line differs: %s (alone: %s)\n", lines[i], lone[i]);
            right = 0;
        }
    }
    free(copy);
    return right;
}

static DWORD WINAPI BuildReports(LPVOID unused) {
    int i;
    (void)unused;
    for (i = 0; i < ReportsPerThread; ++i) {
        char* report = TakeReport();
        if (!ReportIsRight(report)) InterlockedIncrement((LONG*)&WrongReports);
        free(report);
    }
    InterlockedDecrement((LONG*)&ReportThreadsLeft);
    return 0;
}

static void Leaf(DWORD leaf, DWORD* r) { velk32_CpuidFunction(leaf, &r[0], &r[1], &r[2], &r[3]); }

static void CheckFact(int right, const char* what) {
    InterlockedIncrement((LONG*)&FactCalls);
    if (right) return;
    InterlockedIncrement((LONG*)&WrongFacts);
    Fault("a single fact is wrong: %s%s\n", what, "");
}

/* The single-fact exports, again and again, until the reports are done. */
static DWORD WINAPI CallFacts(LPVOID unused) {
    unsigned round = 0;
    (void)unused;
    while (ReportThreadsLeft > 0) {
        DWORD r[4];
        int i;
        CheckFact(velk32_GetCpuid() == LoneSignature, "velk32_GetCpuid");
        Leaf(0, r);
        CheckFact(memcmp(r, LoneLeaf0, sizeof r) == 0, "velk32_CpuidFunction(0)");
        for (i = 0; i < 3; ++i) {
            Leaf(0x80000002 + i, r);
            CheckFact(memcmp(r, LoneBrand[i], sizeof r) == 0, "velk32_CpuidFunction(brand)");
        }
        CheckFact(velk32_WinVer() == LoneWinVer, "velk32_WinVer");
        CheckFact(velk32_GetIEVer() == LoneIeVer, "velk32_GetIEVer");
        /* The clock shares nothing, but runs time-critical beside the
           reports' own measurements. */
        if (++round % 64 == 0) velk32_GetProcessorClock();
        Sleep(0);
    }
    return 0;
}

static int Argument(int argc, char** argv, int index, int otherwise) {
    int value = index < argc ? atoi(argv[index]) : otherwise;
    return value > 0 && value <= MaxThreads ? value : otherwise;
}

int main(int argc, char** argv) {
    HANDLE threads[2 * MaxThreads];
    int reportThreads = Argument(argc, argv, 1, 8);
    int factThreads = Argument(argc, argv, 3, 4);
    int i, count = 0;
    ReportsPerThread = Argument(argc, argv, 2, 25);

    LoneReport = TakeReport();
    if (LoneReport == NULL) {
        puts("no lone report");
        return 1;
    }
    LoneSignature = velk32_GetCpuid();
    Leaf(0, LoneLeaf0);
    for (i = 0; i < 3; ++i) Leaf(0x80000002 + i, LoneBrand[i]);
    LoneWinVer = velk32_WinVer();
    LoneIeVer = velk32_GetIEVer();
    ReportIsRight(LoneReport); /* splits the lone report before the threads start */

    ReportThreadsLeft = reportThreads;
    for (i = 0; i < reportThreads; ++i) threads[count++] = CreateThread(NULL, 0, BuildReports, NULL, 0, NULL);
    for (i = 0; i < factThreads; ++i) threads[count++] = CreateThread(NULL, 0, CallFacts, NULL, 0, NULL);
    for (i = 0; i < count; ++i) {
        if (threads[i] == NULL) {
            puts("a thread could not be started");
            return 1;
        }
        WaitForSingleObject(threads[i], INFINITE);
        CloseHandle(threads[i]);
    }

    printf("%d reports on %d threads: %ld wrong; %ld single-fact calls on %d threads: %ld wrong\n",
           reportThreads * ReportsPerThread, reportThreads, (long)WrongReports, (long)FactCalls, factThreads,
           (long)WrongFacts);
    return WrongReports == 0 && WrongFacts == 0 ? 0 : 1;
}
