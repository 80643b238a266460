// Reports made on several threads at once, each thread on a processor of
// its own: a report that read another report's snapshot, or a CPUID export
// that handed out another thread's answers, shows here as a wrong line. The
// processor keeps each thread's first instruction until all have come in,
// so the calls are known to have run side by side, not one after another.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "replay/cpuid_dump.h"
#include "replay/fake_clock.h"
#include "replay/fake_processor.h"
#include "report/resource_probe.h"
#include "support/report_texts.h"
#include "support/still_machine.h"
#include "velk32.h"
#include "winenv/version_capture.h"

namespace velk {
namespace {

using test::CpuidDump;
using test::ProcessorPerThread;

constexpr unsigned Threads = 8;
constexpr unsigned RoundsPerThread = 5;
// Long enough for eight threads to start on a busy machine; a lock around
// the processor would make every thread but one wait it out.
constexpr DWORD MeetingMilliseconds = 10000;

// Eight AMD Athlons that differ in model, stepping, feature flags and brand
// string, each named by its brand string ("Thread N processor").
struct ThreadMachine {
    CpuidDump Dump;
    std::string Name;           // the processor line's name
    std::string SignatureLine;  // "CPUID        :" and leaf 1's EAX
    DWORD Leaf0Ebx;
};

std::uint32_t TextRegister(const char* text) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(text[i]);
    return value;
}

ThreadMachine MachineOf(unsigned thread) {
    ThreadMachine machine;
    const std::uint32_t signature = 0x600 | ((thread + 1) << 4) | thread;  // 0x610, 0x621, ... 0x687
    char brand[49] = {};
    std::snprintf(brand, sizeof brand, "Thread %u processor", thread);
    machine.Name = brand;
    char line[32];
    std::snprintf(line, sizeof line, "\r\nCPUID        :%04xh\r\n", static_cast<unsigned>(signature));
    machine.SignatureLine = line;
    machine.Leaf0Ebx = TextRegister("Auth");
    machine.Dump.Leaves[0] = {{1, TextRegister("Auth"), TextRegister("cAMD"), TextRegister("enti")}};
    // Odd threads lack the time-stamp counter, even ones have it.
    machine.Dump.Leaves[1] = {{signature, 0, 0, (thread % 2 == 0 ? 0x0183F9FFu : 0x0183F9EFu)}};
    machine.Dump.Leaves[0x80000000] = {{0x80000004, 0, 0, 0}};
    machine.Dump.Leaves[0x80000001] = {{0, 0, 0, 0xC0440000u | thread}};
    for (int leaf = 0; leaf < 3; ++leaf) {
        const char* part = brand + 16 * leaf;
        machine.Dump.Leaves[0x80000002 + leaf] = {
            {TextRegister(part), TextRegister(part + 4), TextRegister(part + 8), TextRegister(part + 12)}};
    }
    return machine;
}

// What one thread got in one round.
struct ThreadResults {
    std::vector<std::string> Reports;
    std::vector<WORD> Signatures;
    std::vector<DWORD> Leaf0Ebx;
};

class ReportsSideBySide : public testing::Test {
protected:
    static void SetUpTestSuite() { CaptureVersions(); }
    static void TearDownTestSuite() { ReleaseVersions(); }

    // The machine around the processors keeps still.
    void SetUp() override { test::HoldMachineStill(*Resources); }

    InstalledPlatform<ResourcePlatform> Resources{ResourcePlatformSeam};
    // Without a performance counter the clock line stays out; a counter
    // shared between the threads' scripted readings would make it move.
    test::FakeClock clock{test::FakeClock::NoCounter};
};

TEST_F(ReportsSideBySide, EveryReportAndEveryCpuidAnswerIsItsOwnThreads) {
    std::vector<ThreadMachine> machines;
    for (unsigned thread = 0; thread < Threads; ++thread) machines.push_back(MachineOf(thread));

    // Each processor's report made alone first, on this thread.
    std::vector<std::string> alone;
    {
        ProcessorPerThread processor(1, 0);
        for (const ThreadMachine& machine : machines) {
            ProcessorPerThread::Use(machine.Dump);
            alone.push_back(test::TakeBlock(velk32_GetEnvironment()));
        }
    }
    for (unsigned thread = 0; thread < Threads; ++thread) {
        SCOPED_TRACE(testing::Message() << "thread " << thread << " alone");
        const std::string& report = alone[thread];
        EXPECT_NE(report.find("\r\nプロセッサ   :" + machines[thread].Name + "\r\n"), std::string::npos)
            << report;
        EXPECT_NE(report.find(machines[thread].SignatureLine), std::string::npos) << report;
    }

    // Then all of them at once, each thread on its own processor.
    std::vector<ThreadResults> results(Threads);
    ProcessorPerThread processor(Threads, MeetingMilliseconds);
    {
        std::vector<std::thread> threads;
        for (unsigned thread = 0; thread < Threads; ++thread) {
            threads.emplace_back([thread, &machines, &results] {
                ProcessorPerThread::Use(machines[thread].Dump);
                ThreadResults& mine = results[thread];
                for (unsigned round = 0; round < RoundsPerThread; ++round) {
                    mine.Reports.push_back(test::TakeBlock(velk32_GetEnvironment()));
                    mine.Signatures.push_back(velk32_GetCpuid());
                    DWORD eax = 0, ebx = 0, ecx = 0, edx = 0;
                    velk32_CpuidFunction(0, &eax, &ebx, &ecx, &edx);
                    mine.Leaf0Ebx.push_back(ebx);
                }
            });
        }
        for (std::thread& thread : threads) thread.join();
    }
    EXPECT_EQ(processor.MostInsideAtOnce(), Threads) << "the threads did not run side by side";

    for (unsigned thread = 0; thread < Threads; ++thread) {
        SCOPED_TRACE(testing::Message() << "thread " << thread);
        const ThreadResults& mine = results[thread];
        const WORD signature = static_cast<WORD>(machines[thread].Dump.Leaves[1].front().Eax);
        ASSERT_EQ(mine.Reports.size(), RoundsPerThread);
        for (unsigned round = 0; round < RoundsPerThread; ++round) {
            EXPECT_EQ(mine.Reports[round], alone[thread]) << "round " << round;
            EXPECT_EQ(mine.Signatures[round], signature) << "round " << round;
            EXPECT_EQ(mine.Leaf0Ebx[round], machines[thread].Leaf0Ebx) << "round " << round;
        }
    }
}

}  // namespace
}  // namespace velk
