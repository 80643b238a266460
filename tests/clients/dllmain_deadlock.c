/* dllmain_deadlock [SECONDS]
 *
 * VELK32.dll beside a DLL whose DllMain calls it. One thread builds reports
 * over and over; another loads and frees dllmain_caller.dll over and over,
 * whose DllMain calls the CPUID exports and builds a whole report while
 * Windows holds the loader lock. If the library waited for the loader lock
 * while it held its own, the two threads would wait for each other for
 * good. They run for SECONDS (default: VELK32_DEADLOCK_SECONDS, else 3); a
 * watchdog that sees either thread make no progress for 10 s names the
 * thread and the call it stands in, and ends the process at once (an
 * ordinary exit would wait for the loader lock too). Prints the counts and
 * exits 0 when both threads ran to the end; exits 1 on a deadlock or when a
 * load fails. */
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

#include "velk32.h"

enum { StallMilliseconds = 10000, PollMilliseconds = 100, DefaultSeconds = 3 };

struct Worker {
    const char* Name;
    volatile LONG Rounds;
    const char* volatile Call; /* where it is now */
    HANDLE Thread;
};

static struct Worker Reports = {"the report thread", 0, "", NULL};
static struct Worker Loads = {"the loader thread", 0, "", NULL};
static volatile LONG Stop;
static volatile LONG LoadFailures;

static DWORD WINAPI BuildReports(LPVOID unused) {
    (void)unused;
    while (!Stop) {
        HGLOBAL report;
        Reports.Call = "velk32_GetEnvironment";
        report = velk32_GetEnvironment();
        Reports.Call = "GlobalFree";
        if (report != NULL) GlobalFree(report);
        InterlockedIncrement(&Reports.Rounds);
    }
    Reports.Call = "its end";
    return 0;
}

static DWORD WINAPI LoadAndFree(LPVOID unused) {
    (void)unused;
    while (!Stop) {
        HMODULE module;
        Loads.Call = "LoadLibraryA(dllmain_caller.dll), in its DllMain";
        module = LoadLibraryA("dllmain_caller.dll");
        if (module == NULL) {
            InterlockedIncrement(&LoadFailures);
            break;
        }
        Loads.Call = "FreeLibrary(dllmain_caller.dll), in its DllMain";
        FreeLibrary(module);
        InterlockedIncrement(&Loads.Rounds);
    }
    Loads.Call = "its end";
    return 0;
}

static int RunSeconds(int argc, char** argv) {
    const char* given = argc > 1 ? argv[1] : getenv("VELK32_DEADLOCK_SECONDS");
    int seconds = given != NULL ? atoi(given) : DefaultSeconds;
    return seconds > 0 ? seconds : DefaultSeconds;
}

/* Both threads stand: say where, and end now. */
static void Deadlock(const struct Worker* stalled) {
    printf(
        "FAIL: deadlock: %s made no progress for %d s, standing in %s (%ld rounds); "
        "%s stands in %s (%ld rounds)\n",
        stalled->Name, StallMilliseconds / 1000, stalled->Call, stalled->Rounds,
        stalled == &Reports ? Loads.Name : Reports.Name, stalled == &Reports ? Loads.Call : Reports.Call,
        stalled == &Reports ? Loads.Rounds : Reports.Rounds);
    fflush(stdout);
    TerminateProcess(GetCurrentProcess(), 1);
}

/* Polls until both threads have ended, or until one stands still too long
   while running (or, once stopping, while it should be ending). */
static int Watch(DWORD runMilliseconds) {
    struct Worker* workers[2] = {&Reports, &Loads};
    LONG seen[2] = {-1, -1};
    DWORD still[2] = {0, 0};
    DWORD elapsed = 0;
    HANDLE threads[2] = {Reports.Thread, Loads.Thread};
    for (;;) {
        int i;
        if (elapsed >= runMilliseconds) Stop = 1;
        if (WaitForMultipleObjects(2, threads, TRUE, PollMilliseconds) == WAIT_OBJECT_0) return 1;
        elapsed += PollMilliseconds;
        for (i = 0; i < 2; ++i) {
            const LONG rounds = workers[i]->Rounds;
            DWORD code = 0;
            if (GetExitCodeThread(workers[i]->Thread, &code) && code != STILL_ACTIVE) continue;
            if (rounds != seen[i]) {
                seen[i] = rounds;
                still[i] = 0;
            } else if ((still[i] += PollMilliseconds) >= StallMilliseconds) {
                Deadlock(workers[i]);
            }
        }
    }
}

int main(int argc, char** argv) {
    const int seconds = RunSeconds(argc, argv);
    Reports.Thread = CreateThread(NULL, 0, BuildReports, NULL, 0, NULL);
    Loads.Thread = CreateThread(NULL, 0, LoadAndFree, NULL, 0, NULL);
    if (Reports.Thread == NULL || Loads.Thread == NULL) {
        printf("FAIL: the threads could not be started\n");
        return 1;
    }
    Watch((DWORD)seconds * 1000);
    printf("%d s: %ld reports beside %ld loads and unloads\n", seconds, Reports.Rounds, Loads.Rounds);
    if (LoadFailures != 0) {
        printf("FAIL: dllmain_caller.dll could not be loaded\n");
        return 1;
    }
    if (Reports.Rounds == 0 || Loads.Rounds == 0) {
        printf("FAIL: a thread never came round once\n");
        return 1;
    }
    return 0;
}
