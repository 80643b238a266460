#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cpu/non_x86_processor_names.h"
#include "replay/fake_clock.h"
#include "replay/fake_processor.h"
#include "report/environment_report.h"
#include "report/report_platform.h"
#include "support/counting_heap.h"
#include "support/report_texts.h"
#include "text/memory.h"
#include "velk32.h"
#include "velk32_version.h"

namespace velk {
namespace {

using test::CountingHeap;
using test::Take;
using test::TakeBlock;

const char Header[] = VELK32_REPORT_VERSION_LINE;
// Includes the line breaks before the label. Inside this unnamed namespace the plain name means
// this constant; velk::ProcessorLabel is the library's own, without the breaks.
const char ProcessorLabel[] = "\r\n\r\nプロセッサ   :";

// Fits masks whose set bits are all at the low end: Marks(2, 30) is "oo" and thirty "x", the
// picture of mask 0x3.
std::string Marks(unsigned set, unsigned clear) { return std::string(set, 'o') + std::string(clear, 'x'); }

// A level without a name of its own falls back to the general name of its architecture, and an
// unknown architecture to one common text. The PowerPC rows therefore also try the neighbours of
// named levels, such as 5, 7, 10, 19 and 21, and the largest WORD.
TEST(NameNonX86Processor, NamesEveryArchitectureAndLevel) {
    static const struct {
        WORD Architecture;
        WORD Level;
        const char* Name;
    } cases[] = {
        {1, 4, "MIPS R4000"},
        {1, 3, "MIPSアーキテクチャ"},
        {1, 0, "MIPSアーキテクチャ"},
        {2, 21064, "Alpha 21064"},
        {2, 21066, "Alpha 21066"},
        {2, 21164, "Alpha 21164"},
        {2, 21264, "Alphaアーキテクチャ"},
        {3, 0, "PPCアーキテクチャ"},
        {3, 1, "PPC 601"},
        {3, 2, "PPCアーキテクチャ"},
        {3, 3, "PPC 603"},
        {3, 4, "PPC 604"},
        {3, 5, "PPCアーキテクチャ"},
        {3, 6, "PPC 603+"},
        {3, 7, "PPCアーキテクチャ"},
        {3, 9, "PPC 604+"},
        {3, 10, "PPCアーキテクチャ"},
        {3, 19, "PPCアーキテクチャ"},
        {3, 20, "PPC 620"},
        {3, 21, "PPCアーキテクチャ"},
        {3, 0xFFFF, "PPCアーキテクチャ"},
        {4, 0, "SHXアーキテクチャ"},
        {5, 7, "ARMアーキテクチャ"},
        {6, 0x1F, "IA64アーキテクチャ"},
        {7, 0, "Alpha64アーキテクチャ"},
        {8, 0, "不明なアーキテクチャ"},
        {9, 4, "不明なアーキテクチャ"},
        {0xFFFF, 0, "不明なアーキテクチャ"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.Architecture << "/" << row.Level);
        EXPECT_STREQ(NameNonX86Processor(row.Architecture, row.Level), row.Name);
    }
}

// Bit 0 is the leftmost mark, so 0x5 gives "oxo" and 29 "x", and 0x80000001 has an "o" at both
// ends. Count and mask are shown independently: three processors with mask 0 still print "3" and
// 32 "x".
TEST(AppendProcessorCountLine, ShowsAll32BitsOfTheMask) {
    static const struct {
        DWORD Count;
        DWORD Mask;
        std::string Expected;
    } cases[] = {
        {2, 0x3, "2 [" + Marks(2, 30) + "]"},
        {4, 0xF, "4 [" + Marks(4, 28) + "]"},
        {4, 0x5, "4 [oxo" + std::string(29, 'x') + "]"},
        {32, 0xFFFFFFFF, "32 [" + Marks(32, 0) + "]"},
        {2, 0x80000001, "2 [o" + std::string(30, 'x') + "o]"},
        {3, 0x0, "3 [" + Marks(0, 32) + "]"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Expected);
        // A null text counts as empty, so the result is the appended line alone.
        EXPECT_EQ(Take(AppendProcessorCountLine(nullptr, row.Count, row.Mask)),
                  "\r\nプロセッサ数 :" + row.Expected);
    }
}

SYSTEM_INFO Machine(WORD architecture, WORD level, DWORD processors, DWORD mask) {
    // Zeroing leaves dwProcessorType at 0; the x86 tests must set it themselves.
    SYSTEM_INFO info = {};
    info.wProcessorArchitecture = architecture;
    info.wProcessorLevel = level;
    info.dwNumberOfProcessors = processors;
    info.dwActiveProcessorMask = mask;
    return info;
}

// The driver's processor line: the machine identified, its name appended.
ReportText ProcessorLine(ReportText text, const SYSTEM_INFO& info) {
    // Static, so it starts zeroed and is shared by all calls of this helper.
    static CpuidSnapshot cpu;
    return AppendProcessorLine(text, info, IdentifyProcessor(info, false, cpu).Name);
}

// Counts of 0 and 1 add no line; 2 is the lowest count that does.
TEST(AppendProcessorLine, CountLineOnlyWithTwoOrMoreProcessors) {
    static const struct {
        SYSTEM_INFO Info;
        std::string Expected;
    } cases[] = {
        {Machine(2, 21164, 1, 1), "Alpha 21164"},
        {Machine(2, 21164, 0, 0), "Alpha 21164"},
        {Machine(3, 6, 2, 3), "PPC 603+\r\nプロセッサ数 :2 [" + Marks(2, 30) + "]"},
        {Machine(9, 0, 1, 1), "不明なアーキテクチャ"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Expected);
        EXPECT_EQ(Take(ProcessorLine(nullptr, row.Info)), row.Expected);
    }
}

// Drives the real export on a machine of our choosing.
class DriverTest : public testing::Test {
protected:
    // The replacement calls are plain functions without a fixture object, so whatever they read or
    // record has to be static.
    static SYSTEM_INFO FakeInfo;
    static SIZE_T RequestedBytes;
    static UINT RequestedFlags;
    static bool RefuseBlock;
    static bool DiscardedBlock;  // a block of no bytes, which GlobalLock refuses
    static HGLOBAL LastBlock;
    // The calls on the hand-off block after its allocation, in order.
    static std::vector<std::string> BlockCalls;

    static void WINAPI FakeGetSystemInfo(LPSYSTEM_INFO info) { *info = FakeInfo; }
    // Notes the request before acting on it, so size and flags are known even when the block is
    // refused. LastBlock then stays null.
    static HGLOBAL WINAPI RecordingGlobalAlloc(UINT flags, SIZE_T bytes) {
        RequestedFlags = flags;
        RequestedBytes = bytes;
        if (RefuseBlock) return nullptr;
        // A movable block of zero bytes gets a valid handle with no memory behind it, so the
        // allocation succeeds and the later lock fails. RequestedBytes still holds the size that
        // was asked for.
        LastBlock = ::GlobalAlloc(flags, DiscardedBlock ? 0 : bytes);
        return LastBlock;
    }
    static LPVOID WINAPI RecordingGlobalLock(HGLOBAL block) {
        // The "other" forms match no expected list, so a call on a wrong handle fails the test
        // that compares the order.
        BlockCalls.push_back(block == LastBlock ? "lock" : "lock other");
        return ::GlobalLock(block);
    }
    static BOOL WINAPI RecordingGlobalUnlock(HGLOBAL block) {
        BlockCalls.push_back(block == LastBlock ? "unlock" : "unlock other");
        return ::GlobalUnlock(block);
    }
    static HGLOBAL WINAPI RecordingGlobalFree(HGLOBAL block) {
        BlockCalls.push_back(block == LastBlock ? "free" : "free other");
        return ::GlobalFree(block);
    }

    // The statics outlive the fixture object of a single test, so every one is reset here. The
    // default machine is an Alpha with one processor, which needs no fake CPUID.
    void SetUp() override {
        FakeInfo = Machine(2, 21164, 1, 1);
        RequestedBytes = 0;
        RequestedFlags = 0;
        RefuseBlock = false;
        DiscardedBlock = false;
        LastBlock = nullptr;
        BlockCalls.clear();
        Platform->GetSystemInfo = FakeGetSystemInfo;
        Platform->GlobalAlloc = RecordingGlobalAlloc;
        Platform->GlobalLock = RecordingGlobalLock;
        Platform->GlobalUnlock = RecordingGlobalUnlock;
        Platform->GlobalFree = RecordingGlobalFree;
    }
    // Lives as long as the fixture, so the earlier calls come back when the test ends, however it
    // ends. Entries that SetUp does not replace still lead to those calls.
    InstalledPlatform<ReportPlatform> Platform{ReportPlatformSeam};
};

SYSTEM_INFO DriverTest::FakeInfo;
SIZE_T DriverTest::RequestedBytes;
UINT DriverTest::RequestedFlags;
bool DriverTest::RefuseBlock;
bool DriverTest::DiscardedBlock;
HGLOBAL DriverTest::LastBlock;
std::vector<std::string> DriverTest::BlockCalls;

TEST_F(DriverTest, NonX86ReportStartsWithHeaderLabelAndName) {
    HGLOBAL block = velk32_GetEnvironment();
    ASSERT_NE(block, nullptr);
    const std::string report = TakeBlock(block);

    EXPECT_EQ(report.rfind(Header, 0), 0u) << report;
    const std::size_t label = report.find(ProcessorLabel);
    ASSERT_NE(label, std::string::npos);
    EXPECT_EQ(report.compare(label + std::strlen(ProcessorLabel), 11, "Alpha 21164"), 0);
    // The banner is one line between the version line and the label.
    EXPECT_EQ(report.compare(std::strlen(Header), 2, "\r\n"), 0);
    EXPECT_EQ(report.find("\r\n", std::strlen(Header) + 2), label);
    EXPECT_EQ(report.find("CPUID"), std::string::npos);
    // The snapshot lives on the report's frame: whatever that stack held
    // before, identification clears the signature, so no CPUID section can
    // follow.
    CpuidSnapshot cpu;
    std::memset(&cpu, 0xA5, sizeof cpu);
    IdentifyProcessor(FakeInfo, false, cpu);
    EXPECT_EQ(cpu.Signature, 0u);
}

TEST_F(DriverTest, X86ProcessorIsNamedFromCpuidAfterTheSignatureIsCleared) {
    static const struct {
        const char* Label;
        bool HasCpuid;
        DWORD ProcessorType;
        std::string Name;
    } cases[] = {
        {"with CPUID", true, 586, "AMD-K5"},
        {"without CPUID", false, 486, "Intel 80486"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Label);
        test::FakeProcessor processor;
        processor.SetVendor(1, "AuthenticAMD");
        processor.SetSignature(0x500, 0, 0x3BF);
        if (!row.HasCpuid) processor.RemoveCpuid();
        FakeInfo = Machine(0, 5, 1, 1);
        FakeInfo.dwProcessorType = row.ProcessorType;
        const std::string report = TakeBlock(velk32_GetEnvironment());
        const std::size_t label = report.find(ProcessorLabel);
        ASSERT_NE(label, std::string::npos);
        const std::size_t name = label + std::strlen(ProcessorLabel);
        EXPECT_EQ(report.substr(name, report.find("\r\n", name) - name), row.Name);
        // Whatever the report's stack held before, the signature is this
        // processor's.
        CpuidSnapshot cpu;
        std::memset(&cpu, 0xA5, sizeof cpu);
        IdentifyProcessor(FakeInfo, false, cpu);
        EXPECT_EQ(cpu.Signature, row.HasCpuid ? 0x500u : 0u);
    }
}

TEST_F(DriverTest, CpuidSectionsFollowTheProcessorLinesInOrder) {
    test::FakeProcessor processor;
    processor.SetVendor(2, "GenuineIntel");
    processor.SetSignature(0x683, 0x02, 0x0383FBFF);
    processor.SetResultSets({{0x03020101, 0, 0, 0x0C040882}});
    // The clock is given in tenths of a megahertz: 8661 appears as 866.1 MHz below.
    test::FakeClock clock({8661});
    FakeInfo = Machine(0, 6, 2, 3);
    FakeInfo.dwProcessorType = 586;

    const std::string report = TakeBlock(velk32_GetEnvironment());
    // The count line stays between the name and the CPUID lines; the
    // Windows section comes after the flag table.
    const char* const order[] = {
        "プロセッサ   :Intel Pentium III Processor",
        "\r\nプロセッサ数 :2 [",
        "\r\nCPUID        :0683h\r\nBrand ID     :02h (Intel Pentium III Processor)",
        "\r\nベンダーID   :GenuineIntel\r\nCPUクロック  :866.1 MHz\r\n標準CPUID関数:00000000h - 00000002h",
        "\r\n\r\nキャッシュ情報:\r\n   命令TLB, 4K pages, 4-way set associative, 32エントリ",
        "\r\n   統合キャッシュ, 32 byte cache line, 8 way set associative, 256K",
        "\r\n\r\n[CPUID標準機能フラグ]\r\n 0-",
        "\r\n31-未定義                          :0",
        "\r\n\r\nOSバージョン :",
    };
    std::size_t at = 0;
    // The search resumes behind the piece just found, so a piece that comes too early is not
    // accepted. Other text may lie between the pieces; the last two are checked for touching each
    // other after the loop.
    for (const char* piece : order) {
        SCOPED_TRACE(piece);
        const std::size_t found = report.find(piece, at);
        ASSERT_NE(found, std::string::npos);
        at = found + std::strlen(piece);
    }
    // The last flag row ends the processor section.
    EXPECT_NE(report.find(std::string(order[7]) + order[8]), std::string::npos);
    // One report takes ten clock measurements in all.
    EXPECT_EQ(clock.Measurements(), 10u);
}

TEST(StartReport, IsTheVersionLineTheBannerAndTheProcessorLabel) {
    EXPECT_EQ(Take(StartReport()), VELK32_REPORT_VERSION_LINE
              "\r\nVELK for Win32j 環境情報表示DLL  (C) 2026 VELK32 Project"
              "\r\n\r\nプロセッサ   :");
}

TEST(StartReport, EndsWithTheProcessorLabel) {
    const std::string text = Take(StartReport());
    // Guards the subtraction below: sizes are unsigned, and a shorter text would wrap to a huge
    // offset.
    ASSERT_GE(text.size(), std::strlen(velk::ProcessorLabel));
    EXPECT_EQ(text.substr(text.size() - std::strlen(velk::ProcessorLabel)), velk::ProcessorLabel);
    EXPECT_STREQ(velk::ProcessorLabel, "プロセッサ   :");
}

TEST_F(DriverTest, BlockIsMovableAndHoldsTheTextWithItsNul) {
    HGLOBAL block = velk32_GetEnvironment();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(RequestedFlags, static_cast<UINT>(GMEM_MOVEABLE));
    const std::string report = TakeBlock(block);
    // The extra byte is the terminating NUL.
    EXPECT_EQ(RequestedBytes, report.size() + 1);
    // Filled and unlocked again: the caller gets a block with no lock held.
    EXPECT_EQ(BlockCalls, (std::vector<std::string>{"lock", "unlock"}));
}

TEST_F(DriverTest, ReportEndsWithTheResourceLinesAndTheDateLine) {
    HGLOBAL block = velk32_GetEnvironment();
    ASSERT_NE(block, nullptr);
    const std::string report = TakeBlock(block);

    // The resource block follows the processor line, and the date line
    // after an empty line is the last: the only one that ends with CR LF.
    const std::size_t memory = report.find("\r\n物理メモリ残 :");
    ASSERT_NE(memory, std::string::npos);
    EXPECT_GT(memory, report.find("Alpha 21164"));
    const std::size_t date = report.rfind("\r\n\r\n日付時刻     :");
    ASSERT_NE(date, std::string::npos);
    EXPECT_GT(date, memory);
    // Adding 4 skips the two CR LF pairs in front of the date line. The next pair must be the last
    // two characters of the report.
    EXPECT_EQ(report.find("\r\n", date + 4), report.size() - 2);
    ASSERT_GE(report.size(), 3u);
    // The character before the final CR LF is a digit, so the date line is not left empty.
    EXPECT_TRUE(report[report.size() - 3] >= '0' && report[report.size() - 3] <= '9');
    EXPECT_EQ(report.substr(report.size() - 2), "\r\n");
}

TEST_F(DriverTest, RefusedBlockReturnsNullAndLeaksNothing) {
    CountingHeap heap;
    RefuseBlock = true;
    EXPECT_EQ(velk32_GetEnvironment(), nullptr);
    // Shows that text had been built before the block was refused; without this, nothing
    // outstanding would prove little.
    EXPECT_GT(heap.Granted(), 0u);
    EXPECT_EQ(heap.Outstanding(), 0);
}

// A block that cannot be locked cannot take the report: it is freed, and
// the caller gets the null handle as for one that could not be had.
TEST_F(DriverTest, BlockThatCannotBeLockedIsFreedAndTheReportIsNull) {
    CountingHeap heap;
    DiscardedBlock = true;
    EXPECT_EQ(velk32_GetEnvironment(), nullptr);
    // Tells this case from a refusal: a handle was obtained, and it has to be given back.
    ASSERT_NE(LastBlock, nullptr);
    EXPECT_EQ(GlobalFlags(LastBlock), static_cast<UINT>(GMEM_INVALID_HANDLE));
    // No unlock appears, because the lock failed and there is nothing to release.
    EXPECT_EQ(BlockCalls, (std::vector<std::string>{"lock", "free"}));
    EXPECT_EQ(heap.Outstanding(), 0);
}

TEST_F(DriverTest, EmptyHeapHandsOffTheEmptyText) {
    CountingHeap heap;
    // Every heap request fails from the first one on, so no text ever exists. The block comes from
    // GlobalAlloc, which the counting heap does not affect, and holds the NUL alone.
    heap.FailFrom(1);
    HGLOBAL block = velk32_GetEnvironment();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(RequestedBytes, 1u);
    EXPECT_EQ(TakeBlock(block), "");
    EXPECT_EQ(heap.Outstanding(), 0);
}

TEST_F(DriverTest, AllocationFailureAnywhereLeaksNothing) {
    // A PowerPC, and an x86 processor with every CPUID section, the TLB
    // block included.
    test::FakeProcessor processor;
    processor.SetVendor(2, "AuthenticAMD");
    processor.SetSignature(0x662, 0, 0x0383F9FF);
    processor.SetLeaf(0x80000000, {0x80000008, 0, 0, 0});
    processor.SetLeaf(0x80000001, {0x762, 0, 0, 0xC1C3F9FF});
    processor.SetResultSets({{0x00000001, 0, 0, 0x40}});
    test::FakeClock clock({14000});
    SYSTEM_INFO x86 = Machine(0, 6, 2, 3);
    x86.dwProcessorType = 586;
    const SYSTEM_INFO machines[] = {Machine(3, 6, 2, 3), x86};

    for (const SYSTEM_INFO& machine : machines) {
        SCOPED_TRACE(machine.wProcessorArchitecture);
        FakeInfo = machine;
        unsigned allocations = 0;
        {
            CountingHeap heap;
            // A run without failures, made just to learn how many heap requests this machine's
            // report takes. The loop below then fails them one at a time.
            TakeBlock(velk32_GetEnvironment());
            allocations = heap.Requests();
        }
        for (unsigned k = 1; k <= allocations; ++k) {
            SCOPED_TRACE(k);
            // A new heap for each round, so its count starts over and k means the same request
            // every time.
            CountingHeap heap;
            heap.FailOnly(k);
            HGLOBAL block = velk32_GetEnvironment();
            ASSERT_NE(block, nullptr);
            const std::string report = TakeBlock(block);
            EXPECT_EQ(heap.Outstanding(), 0);
            // The first request is for the version line, so when it fails the report cannot begin
            // with it. Any later failure must leave the start intact.
            if (k > 1) {
                EXPECT_EQ(report.rfind(Header, 0), 0u);
            }
        }
    }
}

TEST(ProcessorFrame, AFailedAllocationDropsExactlyOnePiece) {
    const SYSTEM_INFO info = Machine(3, 6, 2, 0x5);
    // The pieces in the order they are appended.
    std::vector<std::string> pieces = {VELK32_REPORT_VERSION_LINE, "",  "PPC 603+",
                                       "\r\nプロセッサ数 :",       "2", " ["};
    for (int bit = 0; bit < 32; ++bit) pieces.push_back(bit == 0 || bit == 2 ? "o" : "x");
    pieces.push_back("]");

    ReportText first = StartReport();
    pieces[1] = std::string(first).substr(pieces[0].size());
    FreeMemory(first);

    for (std::size_t k = 1; k <= pieces.size(); ++k) {
        SCOPED_TRACE(k);
        CountingHeap heap;
        heap.FailOnly(static_cast<unsigned>(k));
        const std::string text = Take(ProcessorLine(StartReport(), info));
        std::string expected;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (i + 1 != k) expected += pieces[i];
        }
        EXPECT_EQ(text, expected);
        EXPECT_EQ(heap.Outstanding(), 0);
    }
}

}  // namespace
}  // namespace velk
