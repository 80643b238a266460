// The library's lock around what the CPUID exports share: the processor
// record and its last registers. A fake processor notices two threads
// inside it at once, so an export that runs CPUID without the lock fails
// here every time rather than now and then.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "cpu/cpuid_access.h"
#include "replay/fake_clock.h"
#include "replay/fake_processor.h"
#include "report/clipboard_export.h"
#include "velk32.h"

namespace velk {
namespace {

using test::FakeClock;
using test::FakeProcessor;

// The first thread in waits inside the processor until the other is about
// to call, and then this long for it to come in.
constexpr DWORD LingerMilliseconds = 200;

void CallGetCpuid() { velk32_GetCpuid(); }
void CallCpuidFunction() {
    DWORD eax, ebx, ecx, edx;
    velk32_CpuidFunction(1, &eax, &ebx, &ecx, &edx);
}
void CallGetEnvironment() { GlobalFree(velk32_GetEnvironment()); }
void CallCopyToClipboard() { velk32_CopyToClipboard(); }
// The detector itself: two threads that run CPUID with no lock meet inside.
void RunLeafWithoutTheLock() { RunCpuidLeaf(1); }

// A clipboard that always opens and refuses the report, which the export
// then frees: two exports can be inside it at once.
BOOL WINAPI OpenAlways(HWND) { return TRUE; }
BOOL WINAPI EmptyAlways() { return TRUE; }
HANDLE WINAPI RefuseData(UINT, HANDLE) { return nullptr; }
BOOL WINAPI CloseAlways() { return TRUE; }

TEST(SharedStateLock, ExportsThatRunCpuidLetOneThreadIntoTheProcessorAtATime) {
    static const struct {
        const char* Label;
        void (*Call)();
        bool Locked;
    } exports[] = {
        {"velk32_GetCpuid", CallGetCpuid, true},
        {"velk32_CpuidFunction", CallCpuidFunction, true},
        {"velk32_GetEnvironment", CallGetEnvironment, true},
        {"velk32_CopyToClipboard", CallCopyToClipboard, true},
        {"RunCpuidLeaf, which takes no lock: the fake notices", RunLeafWithoutTheLock, false},
    };
    const InstalledPlatform<ClipboardPlatform> clipboard(ClipboardPlatformSeam,
                                                         {OpenAlways, EmptyAlways, RefuseData, CloseAlways});
    for (const auto& row : exports) {
        SCOPED_TRACE(row.Label);
        FakeProcessor processor;
        processor.SetVendor(1, "GenuineIntel");
        processor.SetSignature(0x686, 0, 1u << 4);  // a time-stamp counter
        const FakeClock clock({19943});
        std::atomic<bool> knocked{false};
        processor.WatchForTwoThreads([&knocked] { return knocked.load(); }, LingerMilliseconds);

        std::thread other([&knocked, &row] {
            knocked = true;
            row.Call();
        });
        row.Call();
        other.join();
        if (row.Locked) {
            EXPECT_EQ(processor.TwoThreadsInside(), 0u);
        } else {
            EXPECT_GT(processor.TwoThreadsInside(), 0u);
        }
    }
}

}  // namespace
}  // namespace velk
