// Every heap allocation of one complete report made to fail in turn: exactly
// that one, and every one from it on. The report must always come back, leak
// nothing, and show exactly the pieces that did get their memory.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "replay/fake_clock.h"
#include "replay/fake_processor.h"
#include "report/report_platform.h"
#include "report/resource_probe.h"
#include "support/counting_heap.h"
#include "support/report_texts.h"
#include "support/still_machine.h"
#include "velk32.h"
#include "winenv/version_capture.h"

namespace velk {
namespace {

using test::CountingHeap;
using test::FakeProcessor;
using test::TakeBlock;

// A shorter message than two whole reports: where the texts part.
testing::AssertionResult SameText(const std::string& actual, const std::string& expected) {
    if (actual == expected) return testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    const std::size_t from = at < 40 ? 0 : at - 40;
    return testing::AssertionFailure()
           << "lengths " << actual.size() << " and " << expected.size() << ", first difference at byte " << at
           << "\n  actual:   ..." << testing::PrintToString(actual.substr(from, 80)) << "\n  expected: ..."
           << testing::PrintToString(expected.substr(from, 80));
}

// `actual` is `report` with one stretch taken out, somewhere at or after
// byte `intact`.
testing::AssertionResult OneStretchMissing(const std::string& actual, const std::string& report,
                                           std::size_t intact) {
    if (actual.size() > report.size()) return testing::AssertionFailure() << "longer than the report";
    std::size_t prefix = 0;
    while (prefix < actual.size() && actual[prefix] == report[prefix]) ++prefix;
    std::size_t suffix = 0;
    while (suffix < actual.size() && actual[actual.size() - 1 - suffix] == report[report.size() - 1 - suffix])
        ++suffix;
    if (prefix < intact)
        return testing::AssertionFailure() << "changed at byte " << prefix << ", before " << intact;
    if (prefix + suffix < actual.size()) return SameText(actual, report);
    return testing::AssertionSuccess();
}

// Two processors, so that the count line is among the pieces.
void WINAPI TwoProcessorX86(LPSYSTEM_INFO info) {
    *info = {};
    info->wProcessorArchitecture = 0;
    info->wProcessorLevel = 6;
    info->dwProcessorType = 586;
    info->dwNumberOfProcessors = 2;
    info->dwActiveProcessorMask = 3;
}

HGLOBAL WINAPI RefuseGlobalAlloc(UINT, SIZE_T) { return nullptr; }

class AllocationSweep : public testing::Test {
protected:
    // What the library's load notification does in VELK32.dll.
    static void SetUpTestSuite() { CaptureVersions(); }
    static void TearDownTestSuite() { ReleaseVersions(); }

    // The machine around the processor stays still from one report to the
    // next, and the clock always measures the same.
    void SetUp() override { test::HoldMachineStill(*Resources); }

    InstalledPlatform<ResourcePlatform> Resources{ResourcePlatformSeam};
    InstalledPlatform<ReportPlatform> Report{ReportPlatformSeam};

    test::FakeClock clock{{14000}};

    struct Allocations {
        std::string Report;   // the report with every allocation granted
        unsigned Pieces = 0;  // blocks that held the report as it grew
        unsigned Others = 0;  // registry texts and the like
    };

    // Each of the lines is in the report.
    static testing::AssertionResult Holds(const std::string& report,
                                          std::initializer_list<const char*> lines) {
        for (const char* line : lines) {
            if (report.find(line) == std::string::npos)
                return testing::AssertionFailure() << "no " << testing::PrintToString(line);
        }
        return testing::AssertionSuccess();
    }

    // One clean report tells every allocation's number and size and which
    // of them held the report (the text a block held when it was released is
    // the start of the finished report, exactly as long as the block). Then,
    // for every k:
    //  - only the k-th allocation fails: a piece's allocation costs exactly
    //    that piece and the rest follows; any other costs one stretch after
    //    the text the report had reached;
    //  - every allocation from the k-th on fails: the report is the text it
    //    had reached before the k-th.
    // Each run returns a block and leaves nothing allocated.
    static Allocations Sweep() {
        Allocations counted;
        std::string& report = counted.Report;
        std::vector<std::size_t> textAfter = {0};  // the report's length after allocation k
        std::vector<bool> isPiece = {false};
        {
            CountingHeap heap;
            heap.KeepReleasedTexts();
            report = TakeBlock(velk32_GetEnvironment());
            EXPECT_EQ(heap.Outstanding(), 0);
            for (unsigned k = 1; k <= heap.Requests(); ++k) {
                const std::size_t length = heap.RequestSizes()[k - 1] - 1;
                const bool piece = heap.ReleasedText(k).size() == length &&
                                   report.compare(0, length, heap.ReleasedText(k)) == 0;
                isPiece.push_back(piece);
                textAfter.push_back(piece ? length : textAfter.back());
                ++(piece ? counted.Pieces : counted.Others);
            }
        }
        EXPECT_TRUE(SameText(TakeBlock(velk32_GetEnvironment()), report)) << "the report moves by itself";
        EXPECT_EQ(textAfter.back(), report.size());

        for (unsigned k = 1; k < textAfter.size(); ++k) {
            SCOPED_TRACE(testing::Message() << "allocation " << k << " of " << textAfter.size() - 1
                                            << (isPiece[k] ? ", a piece" : ", no piece"));
            const std::size_t before = textAfter[k - 1];
            {
                CountingHeap heap;
                heap.FailOnly(k);
                HGLOBAL block = velk32_GetEnvironment();
                EXPECT_EQ(heap.Outstanding(), 0) << "only allocation k failing";
                if (block == nullptr) {
                    ADD_FAILURE() << "no block with only allocation k failing";
                    continue;
                }
                const std::string shorter = TakeBlock(block);
                if (isPiece[k]) {
                    EXPECT_TRUE(SameText(shorter, report.substr(0, before) + report.substr(textAfter[k])));
                } else {
                    EXPECT_TRUE(OneStretchMissing(shorter, report, before));
                }
            }
            {
                CountingHeap heap;
                heap.FailFrom(k);
                HGLOBAL block = velk32_GetEnvironment();
                EXPECT_EQ(heap.Outstanding(), 0) << "every allocation from k failing";
                if (block == nullptr) {
                    ADD_FAILURE() << "no block with every allocation from k failing";
                    continue;
                }
                EXPECT_TRUE(SameText(TakeBlock(block), report.substr(0, before)));
            }
        }

        // And the block for the hand-off refused: the null handle, and the
        // text that was built released.
        CountingHeap heap;
        {
            InstalledPlatform<ReportPlatform> refusing(ReportPlatformSeam);
            refusing->GlobalAlloc = RefuseGlobalAlloc;
            EXPECT_EQ(velk32_GetEnvironment(), nullptr);
        }
        EXPECT_EQ(heap.Granted(), counted.Pieces + counted.Others);
        EXPECT_EQ(heap.Outstanding(), 0);
        return counted;
    }
};

TEST_F(AllocationSweep, IntelProcessorWithEverySection) {
    FakeProcessor processor;
    processor.SetVendor(3, "GenuineIntel");
    // Family 6 model 8, brand index 2, two logical processors; the
    // time-stamp counter, serial number, MMX, SSE and hyper-threading bits.
    processor.SetSignature(0x683, 0x00020002, 0x1387FBFF);
    processor.SetResultSets({{0x03020101, 0, 0, 0x0C040843}});
    processor.SetLeaf(3, {0, 0, 0x9ABCDEF0, 0x12345678});
    processor.SetLeaf(0x80000000, {0x80000004, 0, 0, 0});
    processor.SetLeaf(0x80000001, {0, 0, 0, 0x00100800});
    velk32_flag(VELK32_SERIAL_NUMBER_PERMISSION);
    Report->GetSystemInfo = TwoProcessorX86;
    // On XP, which has no product line: with the version text captured,
    // the report then asks the heap for its pieces alone.
    const std::uint16_t winVer = OsVersionCache.WinVer;
    OsVersionCache.WinVer = 501;

    const Allocations counted = Sweep();
    OsVersionCache.WinVer = winVer;
    EXPECT_GT(counted.Pieces, 0u);
    EXPECT_EQ(counted.Others, 0u);
    EXPECT_TRUE(Holds(counted.Report, {"\r\nプロセッサ数 :2 [", "\r\nBrand ID     :02h (",
                                       "\r\nシリアル番号 :", "\r\nCPUクロック  :1400.0 MHz",
                                       "\r\n拡張CPUID関数:", "\r\n仮想プロセッサの個数:2",
                                       "\r\n\r\nキャッシュ情報:\r\n   ", "(Intel)]", "\r\n31-"}));
}

TEST_F(AllocationSweep, AmdProcessorNamedByItsBrandStringWithTheTlbBlock) {
    FakeProcessor processor;
    processor.SetVendor(1, "AuthenticAMD");
    processor.SetSignature(0x662, 0, 0x0383F9FF);
    processor.SetLeaf(0x80000000, {0x80000008, 0, 0, 0});
    processor.SetLeaf(0x80000001, {0x762, 0, 0, 0xC1C3F9FF});
    processor.SetBrandString("   AMD Athlon(tm) MP 2000+");
    processor.SetLeaf(0x80000005, {0x0408FF08, 0xFF20FF10, 0x40020140, 0x40020140});
    Report->GetSystemInfo = TwoProcessorX86;

    const Allocations counted = Sweep();
    EXPECT_GT(counted.Pieces, 0u);
    EXPECT_TRUE(
        Holds(counted.Report, {"プロセッサ   :AMD Athlon(tm) MP 2000+", "\r\n\r\n[TLB情報]", "(AMD)]"}));
}

TEST_F(AllocationSweep, ProductLineRegistryTextsWhileTheReportGrows) {
    // Wine's prefix is an NT 6.1 whose registry names it: the product
    // line's texts are heap blocks beside the report's own, and one that
    // cannot be had counts as absent.
    ASSERT_GE(OsVersionCache.WinVer, 600);
    FakeProcessor processor;
    processor.SetVendor(1, "GenuineIntel");
    processor.SetSignature(0x633, 0, 0x0080FBFF);

    const Allocations counted = Sweep();
    EXPECT_GT(counted.Pieces, 0u);
    EXPECT_GT(counted.Others, 0u);
    EXPECT_TRUE(Holds(counted.Report, {"\r\n製品名       :"}));
}

TEST_F(AllocationSweep, ThisMachinesProcessor) {
    // The real instructions and Windows' own account of the processors.
    EXPECT_GT(Sweep().Pieces, 0u);
}

TEST_F(AllocationSweep, OlderInternetExplorerValuesReadWhileTheReportGrows) {
    // Without a captured "Version" the report reads "Build" (Wine keeps
    // 99600, which names nothing) and "IVer" itself: heap texts besides the
    // report's own. One that cannot be had counts as absent.
    char* const captured = OsVersionCache.IeVersionText;
    OsVersionCache.IeVersionText = nullptr;
    FakeProcessor processor;
    processor.SetVendor(1, "GenuineIntel");
    processor.SetSignature(0x633, 0, 0x0080FBFF);

    const Allocations counted = Sweep();
    OsVersionCache.IeVersionText = captured;
    EXPECT_GT(counted.Pieces, 0u);
    EXPECT_GT(counted.Others, 0u);
}

}  // namespace
}  // namespace velk
