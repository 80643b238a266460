// Reports side by side: the same number of reports on 4 and on 8 threads
// against one thread, the clock lines of those reports against the lone
// ones, and a report without its clock against the Windows calls it makes,
// made bare.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_options.h"
#include "replay/fake_clock.h"
#include "result_table.h"
#include "sample_summary.h"
#include "text/report_text.h"
#include "velk32.h"
#include "winenv/optional_functions.h"
#include "winenv/windows_product_line.h"

namespace velk::bench {

namespace {

constexpr double FourThreadTarget = 1.5;
constexpr double EightThreadTarget = 2.0;
constexpr double ClockDistanceTargetPercent = 0.1;
constexpr double BareCallsTarget = 1.3;
constexpr DWORD FewestProcessorsJudged = 8;

const char ClockLabel[] = "\r\nCPUクロック  :";

// The clock line's MHz, or 0 when the report has none.
double ClockOf(const char* report) {
    const char* line = std::strstr(report, ClockLabel);
    return line != nullptr ? std::strtod(line + std::strlen(ClockLabel), nullptr) : 0;
}

struct Worker {
    HANDLE Start;
    unsigned Reports;
    std::vector<double> Clocks;  // MHz of each report's clock line
};

DWORD WINAPI MakeReports(LPVOID parameter) {
    Worker& worker = *static_cast<Worker*>(parameter);
    WaitForSingleObject(worker.Start, INFINITE);
    for (unsigned i = 0; i < worker.Reports; ++i) {
        HGLOBAL block = velk32_GetEnvironment();
        const char* text = static_cast<const char*>(GlobalLock(block));
        if (text != nullptr) worker.Clocks.push_back(ClockOf(text));
        GlobalUnlock(block);
        GlobalFree(block);
    }
    return 0;
}

// The wall time of `threads` threads that each make `reports` reports, all
// let go at once; the clock lines of their reports are added to clocks.
double TimeThreads(unsigned threads, unsigned reports, std::vector<double>& clocks) {
    HANDLE start = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::vector<Worker> workers(threads, Worker{start, reports, {}});
    std::vector<HANDLE> handles;
    for (Worker& worker : workers) {
        DWORD id;
        handles.push_back(CreateThread(nullptr, 0, MakeReports, &worker, 0, &id));
    }
    // Every thread started and waiting, so that the time is the reports'.
    Sleep(20);
    const std::int64_t begun = CounterNow();
    SetEvent(start);
    WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), TRUE, INFINITE);
    const double milliseconds = MillisecondsBetween(begun, CounterNow());
    for (HANDLE handle : handles) CloseHandle(handle);
    CloseHandle(start);
    for (const Worker& worker : workers)
        clocks.insert(clocks.end(), worker.Clocks.begin(), worker.Clocks.end());
    return milliseconds;
}

DWORD ProcessorCount() {
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwNumberOfProcessors;
}

// "target, judged on 8 processors or more": on fewer the row is printed
// and not judged.
Verdict Judged(double value, double limit, DWORD processors) {
    return processors >= FewestProcessorsJudged ? Within(value, limit) : Verdict::None;
}

// The Windows calls of one report on this machine, in the report's order
// and with its arguments, and nothing else: no text is built and no heap
// block asked for. The Windows version line, the product line's values,
// the Plus! value, the memory,
// screen, name and time lines, and the hand-off of the text into a global
// block (here an empty text).
// One text value as the registry key reads it, into text: its size, then
// in Unicode (type and size, then the text, converted) where the report
// reads in Unicode, else in ANSI. False where the value is absent.
bool ReadBareText(HKEY key, const char* name, bool unicode, char (&text)[256]) {
    text[0] = '\0';
    DWORD size = 0;
    if (RegQueryValueExA(key, name, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS) return false;
    if (unicode && OptionalFunctions().RegQueryValueExW != nullptr) {
        WCHAR wideName[64];
        MultiByteToWideChar(VELK32_CODE_PAGE, 0, name, -1, wideName, 64);
        WCHAR wide[256] = {};
        DWORD type = 0;
        DWORD wideSize = 0;
        OptionalFunctions().RegQueryValueExW(key, wideName, nullptr, &type, nullptr, &wideSize);
        wideSize = sizeof wide - sizeof(WCHAR);
        OptionalFunctions().RegQueryValueExW(key, wideName, nullptr, nullptr, reinterpret_cast<BYTE*>(wide),
                                             &wideSize);
        WideCharToMultiByte(VELK32_CODE_PAGE, 0, wide, -1, text, sizeof text, nullptr, nullptr);
        return true;
    }
    size = sizeof text - 1;
    RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size);
    text[sizeof text - 1] = '\0';
    return true;
}

// The product line's values on NT 6.0 and later, read as the report reads
// them: the name, the display version, the release ID where there is none,
// the build for a name that begins with "Windows 10".
void ReadBareProductValues(const OSVERSIONINFOA& version) {
    if (version.dwPlatformId != VER_PLATFORM_WIN32_NT || version.dwMajorVersion < 6) return;
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", 0, KEY_READ,
                      &key) != ERROR_SUCCESS)
        return;
    const bool unicode = ReadsTextsInUnicode(GetACP(), IsValidCodePage(VELK32_CODE_PAGE) != FALSE);
    char name[256];
    char other[256];
    if (ReadBareText(key, "ProductName", unicode, name) && name[0] != '\0') {
        if (!ReadBareText(key, "DisplayVersion", unicode, other) || other[0] == '\0')
            ReadBareText(key, "ReleaseId", unicode, other);
        if (ProductLineReadsBuild(name)) ReadBareText(key, "CurrentBuildNumber", unicode, other);
    }
    RegCloseKey(key);
}

void MakeBareCalls() {
    SYSTEM_INFO info;
    GetSystemInfo(&info);

    GetSystemMetrics(SM_CLEANBOOT);
    OSVERSIONINFOA version = {};
    version.dwOSVersionInfoSize = sizeof version;
    GetVersionExA(&version);
    ReadBareProductValues(version);

    // The Plus! value, read as the registry key reads a text: in Unicode
    // where the report does, then in ANSI.
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Windows\\CurrentVersion", 0, KEY_READ,
                      &key) == ERROR_SUCCESS) {
        const bool unicode = ReadsTextsInUnicode(GetACP(), IsValidCodePage(VELK32_CODE_PAGE) != FALSE);
        WCHAR wideName[64];
        MultiByteToWideChar(VELK32_CODE_PAGE, 0, "Plus! VersionNumber", -1, wideName, 64);
        DWORD size = 0;
        if (unicode && OptionalFunctions().RegQueryValueExW != nullptr)
            OptionalFunctions().RegQueryValueExW(key, wideName, nullptr, nullptr, nullptr, &size);
        char plus[32];
        size = sizeof plus;
        RegQueryValueExA(key, "Plus! VersionNumber", nullptr, nullptr, reinterpret_cast<BYTE*>(plus), &size);
        RegCloseKey(key);
    }

    MemoryStatus64 memory = {};
    memory.dwLength = sizeof memory;
    if (OptionalFunctions().GlobalMemoryStatusEx == nullptr ||
        !OptionalFunctions().GlobalMemoryStatusEx(&memory)) {
        MEMORYSTATUS old = {};
        old.dwLength = sizeof old;
        GlobalMemoryStatus(&old);
    }

    HDC dc = GetDC(nullptr);
    GetDeviceCaps(dc, BITSPIXEL);
    GetSystemMetrics(SM_CXSCREEN);
    GetSystemMetrics(SM_CYSCREEN);
    ReleaseDC(nullptr, dc);
    RECT area;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);

    const bool unicodeNames = ReadsTextsInUnicode(GetACP(), IsValidCodePage(VELK32_CODE_PAGE) != FALSE);
    WCHAR wide[257];
    char name[257];
    DWORD length = MAX_COMPUTERNAME_LENGTH + 1;
    if (unicodeNames && OptionalFunctions().GetComputerNameW != nullptr &&
        OptionalFunctions().GetComputerNameW(wide, &length)) {
        WideCharToMultiByte(VELK32_CODE_PAGE, 0, wide, -1, name, MAX_COMPUTERNAME_LENGTH + 1, nullptr,
                            nullptr);
    } else {
        length = MAX_COMPUTERNAME_LENGTH + 1;
        GetComputerNameA(name, &length);
    }
    length = 257;
    if (unicodeNames && OptionalFunctions().GetUserNameW != nullptr &&
        OptionalFunctions().GetUserNameW(wide, &length)) {
        WideCharToMultiByte(VELK32_CODE_PAGE, 0, wide, -1, name, 257, nullptr, nullptr);
    } else {
        length = 257;
        GetUserNameA(name, &length);
    }
    SYSTEMTIME time;
    GetLocalTime(&time);

    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 1);
    void* target = GlobalLock(block);
    if (target != nullptr) std::memcpy(target, "", 1);
    GlobalUnlock(block);
    GlobalFree(block);
}

void PrintThreadRow(unsigned threads, const BenchOptions& options, DWORD processors, double limit,
                    std::vector<double>& loneClocks, std::vector<double>& sharedClocks) {
    std::vector<double> lone, shared;
    for (unsigned round = 0; round < options.ThreadRounds; ++round) {
        lone.push_back(TimeThreads(1, options.ThreadReports, loneClocks));
        shared.push_back(TimeThreads(threads, options.ThreadReports, sharedClocks));
    }
    const double loneMedian = Summarise(lone).Median;
    const double sharedMedian = Summarise(shared).Median;
    const double ratio = sharedMedian / loneMedian;
    PrintRow(Format("reports on %u threads / on 1 thread", threads).c_str(),
             Format("%.2f (%.1f ms against %.1f ms for %u reports a thread; %lu processors)", ratio,
                    sharedMedian, loneMedian, options.ThreadReports, static_cast<unsigned long>(processors)),
             Format("within %.1f, on 8 processors or more", limit).c_str(), Judged(ratio, limit, processors));
}

}  // namespace

void RunConcurrencyBenchmark(const BenchOptions& options) {
    const DWORD processors = ProcessorCount();
    GlobalFree(velk32_GetEnvironment());  // warm-up

    std::vector<double> loneClocks, sharedClocks;
    PrintThreadRow(4, options, processors, FourThreadTarget, loneClocks, sharedClocks);
    PrintThreadRow(8, options, processors, EightThreadTarget, loneClocks, sharedClocks);

    // Measurements that run at once on different processors must not
    // disturb each other: the worst clock line of the concurrent reports
    // against the median of the lone ones. The worst lone line beside it
    // shows what the machine's own load does to a measurement.
    const double loneMedian = Summarise(loneClocks).Median;
    const auto distance = [loneMedian](double clock) {
        return std::fabs(clock - loneMedian) / loneMedian * 100;
    };
    const auto worstDistance = [&distance](const std::vector<double>& clocks) {
        double worst = 0;
        for (const double clock : clocks) worst = std::max(worst, distance(clock));
        return worst;
    };
    if (loneMedian > 0) {
        const double worst = worstDistance(sharedClocks);
        unsigned beyond = 0;
        for (const double clock : sharedClocks)
            beyond += distance(clock) > ClockDistanceTargetPercent ? 1 : 0;
        PrintRow(
            "clock lines on 4 and 8 threads: worst distance from the 1-thread median",
            Format("%.3f %% (%u of %u lines beyond 0.1 %% against %.1f MHz; worst 1-thread line %.3f %%)",
                   worst, beyond, static_cast<unsigned>(sharedClocks.size()), loneMedian,
                   worstDistance(loneClocks)),
            "within 0.1 %", Within(worst, ClockDistanceTargetPercent));
    }

    // In one run and alternating, so that the machine's load falls on both
    // alike.
    test::FakeClock noCounter(test::FakeClock::NoCounter);
    std::vector<double> reports, bare;
    for (unsigned i = 0; i < options.Reports; ++i) {
        std::int64_t start = CounterNow();
        GlobalFree(velk32_GetEnvironment());
        reports.push_back(MillisecondsBetween(start, CounterNow()));
        start = CounterNow();
        MakeBareCalls();
        bare.push_back(MillisecondsBetween(start, CounterNow()));
    }
    const double report = Summarise(reports).Median;
    const double calls = Summarise(bare).Median;
    PrintRow("report without the clock / the same Windows calls made bare",
             Format("%.2f (%.3f ms against %.3f ms, medians)", report / calls, report, calls), "within 1.3",
             Within(report / calls, BareCallsTarget));
}

}  // namespace velk::bench
