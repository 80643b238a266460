#include "support/started_threads.h"

#include <windows.h>
// After windows.h, which it needs.
#include <tlhelp32.h>

namespace velk::test {

namespace {

constexpr int LongestWaitMilliseconds = 5000;

// Threads that have run their attach notification and not yet their detach
// one. Windows calls a program's TLS callbacks on each thread as it starts,
// once the thread is ready to run code, and as it ends.
volatile LONG StartedThreads;

void NTAPI CountStartedThreads(PVOID, DWORD reason, PVOID) {
    if (reason == DLL_THREAD_ATTACH) InterlockedIncrement(&StartedThreads);
    if (reason == DLL_THREAD_DETACH) InterlockedDecrement(&StartedThreads);
}

// The threads of this process but the calling one, begun or not; -1 when
// the system cannot tell.
int OtherThreads() {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return -1;
    THREADENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    int threads = 0;
    const DWORD process = GetCurrentProcessId();
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID == process) ++threads;
    }
    CloseHandle(snapshot);
    return threads - 1;
}

}  // namespace

// In the section of TLS callbacks that the start-up code of MinGW collects.
extern "C" __attribute__((section(".CRT$XLY"), used)) const PIMAGE_TLS_CALLBACK VelkCountStartedThreads =
    CountStartedThreads;

void WaitForThreadsToStart() {
    for (int waited = 0; waited < LongestWaitMilliseconds; ++waited) {
        if (OtherThreads() <= InterlockedCompareExchange(&StartedThreads, 0, 0)) return;
        Sleep(1);
    }
}

}  // namespace velk::test
