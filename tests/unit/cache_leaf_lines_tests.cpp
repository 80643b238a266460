// The cache lines of the leaves that describe caches by their fields: leaf
// 4 where leaf 2 holds 0xFF, 0x8000001D and 0x80000006 in AMD's layout, and
// 0x80000005 for the vendors whose L1 the TLB block does not tell. Every
// expected line is worked out by hand from the registers by the vendors'
// manuals (Intel's leaf 4, AMD's 0x80000005, 0x80000006 and 0x8000001D).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cpu/cache_leaf_lines.h"
#include "cpu/cache_tlb_lines.h"
#include "cpu/cpuid_snapshot.h"
#include "replay/fake_processor.h"
#include "support/expected_cache_lines.h"
#include "support/report_texts.h"

namespace velk {
namespace {

using test::ExpectedCacheHeading;
using test::ExpectedDataCache;
using test::ExpectedInstructionCache;
using test::ExpectedUnifiedCache;
using test::FakeProcessor;
using test::Take;

const CpuidRegisters EndOfList = {0, 0, 0, 0};

// The cache list of the fake processor, up to the TLB block.
class CacheLeafLines : public testing::Test {
protected:
    std::string List() {
        CaptureCpuidSnapshot(Snapshot, false);
        const std::string lines = Take(AppendCacheAndTlbLines(nullptr, Snapshot));
        return lines.substr(0, lines.find("\r\n\r\n[TLB情報]"));
    }
    unsigned SubleafRuns(std::uint32_t leaf) const {
        const auto& runs = Processor.SubleavesRun();
        return static_cast<unsigned>(std::count_if(
            runs.begin(), runs.end(), [&](const FakeProcessor::SubleafRun& r) { return r.Leaf == leaf; }));
    }
    unsigned LeafRuns(std::uint32_t leaf) const {
        const auto& runs = Processor.LeavesRun();
        return static_cast<unsigned>(std::count(runs.begin(), runs.end(), leaf));
    }
    FakeProcessor Processor;
    CpuidSnapshot Snapshot;
};

// Leaf 4: EAX type (bits 4-0), level (7-5), fully associative (9); EBX
// ways - 1 (31-22), partitions - 1 (21-12), line size - 1 (11-0); ECX
// sets - 1. Size = ways x partitions x line size x sets.
TEST_F(CacheLeafLines, Leaf4GivesALinePerCacheInSubleafOrder) {
    static const struct {
        const char* Label;
        std::uint32_t HighestLeaf;
        CpuidRegisters Leaf2;
        std::vector<CpuidRegisters> Subleaves;
        std::string Expected;
    } cases[] = {
        {"a Haswell with eDRAM: L1 to L4",
         0xD,
         {0x0000FF01, 0, 0, 0},
         {{0x1C004121, 0x01C0003F, 0x0000003F, 0},  // 8 x 1 x 64 x 64
          {0x1C004122, 0x01C0003F, 0x0000003F, 0},  // 8 x 1 x 64 x 64
          {0x1C004143, 0x01C0003F, 0x000001FF, 0},  // 8 x 1 x 64 x 512
          {0x1C03C163, 0x02C0003F, 0x00001FFF, 6},  // 12 x 1 x 64 x 8192
          {0x1C03C183, 0x03C0003F, 0x0001FFFF, 0},  // 16 x 1 x 64 x 131072: 128 MB
          EndOfList},
         ExpectedDataCache("32KB", 8, 64) + ExpectedInstructionCache("32KB", 8, 64) +
             ExpectedUnifiedCache(2, "256KB", 8, 64) + ExpectedUnifiedCache(3, "6MB", 12, 64) +
             ExpectedUnifiedCache(4, "128MB", 16, 64)},
        {"a fully associative unified first level (bit 9), and two partitions",
         4,
         {0x0000FF01, 0, 0, 0},
         {{0x00000223, 0x0000003F, 0x0000007F, 0},  // 1 x 1 x 64 x 128, fully associative
          {0x00000143, 0x01C0103F, 0x0000003F, 0},  // 8 x 2 x 64 x 64
          EndOfList},
         "\r\n   8KB L1キャッシュ, fully associative, 64 byte line size" +
             ExpectedUnifiedCache(2, "64KB", 8, 64)},
        {"1.5 MB is told in KB; a reserved type gives no line and the list goes on",
         4,
         {0x0000FF01, 0, 0, 0},
         {{0x00000065, 0x01C0003F, 0x0000003F, 0},  // type 5
          {0x00000163, 0x02C0003F, 0x000007FF, 0},  // 12 x 1 x 64 x 2048
          EndOfList},
         "\r\n   1536KB L3キャッシュ, 12-way, 64 byte line size"},
        {"the widest fields: 1024 ways x 1024 partitions x 4096 bytes x 2^32 sets",
         4,
         {0x0000FF01, 0, 0, 0},
         {{0x00000063, 0xFFFFFFFF, 0xFFFFFFFF, 0}, EndOfList},
         "\r\n   17592186044416MB L3キャッシュ, 1024-way, 4096 byte line size"},  // 2^64 bytes
        {"after leaf 2's other descriptors",
         4,
         {0x00B0FF01, 0, 0, 0x0000005A},
         {{0x00000121, 0x01C0003F, 0x0000003F, 0}, EndOfList},
         test::ExpectedTlb("データTLB", "2M or 4M", 4, 32) + test::ExpectedTlb("命令TLB", "4K", 4, 128) +
             ExpectedDataCache("32KB", 8, 64)},
        {"no 0xFF: leaf 4 unread, the descriptors tell the caches",
         4,
         {0x00302C01, 0, 0, 0},
         {{0x00000121, 0x01C0003F, 0x0000003F, 0}, EndOfList},
         ExpectedDataCache("32KB", 8, 64) + ExpectedInstructionCache("32KB", 8, 64)},
        {"0xFF, but leaf 0 names no leaf 4",
         3,
         {0x0000FF01, 0, 0, 0},
         {{0x00000121, 0x01C0003F, 0x3F, 0}},
         ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Label);
        Processor.SetVendor(row.HighestLeaf, "GenuineIntel");
        Processor.SetSignature(0x306C3, 0, 0);
        Processor.SetResultSets({row.Leaf2});
        Processor.SetSubleaves(4, row.Subleaves);
        Processor.ClearCounts();
        EXPECT_EQ(List(), ExpectedCacheHeading + row.Expected);
        const bool read = row.HighestLeaf >= 4 && (row.Leaf2.Eax & 0xFF00) == 0xFF00;
        // Each subleaf once, up to and with the first of type 0.
        EXPECT_EQ(SubleafRuns(4), read ? row.Subleaves.size() : 0u);
    }
}

// A processor or hypervisor whose leaf 4 never ends is read for 16 caches.
TEST_F(CacheLeafLines, ALeaf4WithoutEndIsReadForSixteenCaches) {
    Processor.SetVendor(4, "GenuineIntel");
    Processor.SetSignature(0x306C3, 0, 0);
    Processor.SetResultSets({{0x0000FF01, 0, 0, 0}});
    std::vector<CpuidRegisters> endless;
    for (std::uint32_t i = 0; i < 40; ++i)
        endless.push_back({0x00000043, 0x01C0003F, 16 * i + 15, 0});  // 8 x 64 x 16 (i + 1)
    Processor.SetSubleaves(4, endless);
    CaptureCpuidSnapshot(Snapshot, false);
    EXPECT_EQ(SubleafRuns(4), 16u);
    EXPECT_EQ(Snapshot.CacheSubleafCount, 16u);
    const std::string list = Take(AppendCacheAndTlbLines(nullptr, Snapshot));
    // 8 ways x 64 bytes x 16 to 256 sets: 8 KB to 128 KB, and no 136 KB.
    EXPECT_NE(list.find("\r\n   128KB L2キャッシュ, 8-way, 64 byte line size"), std::string::npos);
    EXPECT_EQ(list.find("136KB"), std::string::npos);
    EXPECT_EQ(std::count(list.begin(), list.end(), '\n'), 2 + 16);
}

// Which lines a processor in AMD's layout gets beside leaf 2's.
enum AmdLines { None, Leaf6, Leaf1D, L1AndLeaf1D, L1AndLeaf6 };

// AMD's 0x80000006: ECX L2 size in KB (31-16), associativity code (15-12),
// line size (7-0); EDX L3 size in 512 KB units (31-18), code, line size.
// 0x8000001D: leaf 4's layout. 0x80000005: ECX data, EDX instruction, size
// in KB (31-24), ways (23-16, 0xFF fully associative), line size (7-0).
TEST_F(CacheLeafLines, AmdLayoutByTopologyExtensionsAndVendor) {
    constexpr std::uint32_t TopologyExtensions = 1u << 22;
    const CpuidRegisters l2l3 = {0, 0, 0x02008140, 0x0030B140};  // 512 KB code 8; 12 x 512 KB code 0xB
    const std::vector<CpuidRegisters> properties = {
        {0x00004121, 0x01C0003F, 0x0000003F, 0},  // L1 data: the TLB block's
        {0x00004122, 0x00C0003F, 0x000000FF, 0},  // L1 instruction
        {0x00004143, 0x01C0003F, 0x000003FF, 2},  // 8 x 64 x 1024: 512 KB
        {0x0001C163, 0x03C0003F, 0x00001FFF, 1},  // 16 x 64 x 8192: 8 MB
        EndOfList};
    const std::string fromLeaf6 =
        ExpectedUnifiedCache(2, "512KB", 16, 64) + ExpectedUnifiedCache(3, "6MB", 48, 64);
    const std::string fromLeaf1D =
        ExpectedUnifiedCache(2, "512KB", 8, 64) + ExpectedUnifiedCache(3, "8MB", 16, 64);
    // 0x80000005 ECX 0x20080140, EDX 0x40040140
    const std::string l1 = ExpectedDataCache("32KB", 8, 64) + ExpectedInstructionCache("64KB", 4, 64);
    static const struct {
        const char* Label;
        const char* Vendor;
        std::uint32_t HighestLeaf;
        CpuidRegisters Leaf2;
        std::uint32_t HighestExtendedLeaf;
        std::uint32_t ExtendedEcx;
        AmdLines Lines;
    } cases[] = {
        {"an Athlon 64: no leaf 2, 0x80000006", "AuthenticAMD", 1, {}, 0x80000018, 0, Leaf6},
        {"a Phenom: leaf 2 of zeros", "AuthenticAMD", 5, {}, 0x8000001B, 0, Leaf6},
        {"a Zen: topology extensions", "AuthenticAMD", 0xD, {}, 0x8000001F, TopologyExtensions, Leaf1D},
        {"topology extensions, 0x8000001D out of range",
         "AuthenticAMD",
         0xD,
         {},
         0x8000001C,
         TopologyExtensions,
         Leaf6},
        {"an AMD that lists descriptors: leaf 2 tells",
         "AuthenticAMD",
         2,
         {0x00004001, 0, 0, 0},
         0x8000001F,
         TopologyExtensions,
         None},
        {"AMD without 0x80000006", "AuthenticAMD", 1, {}, 0x80000005, 0, None},
        {"Hygon: its L1 as lines", "HygonGenuine", 0xD, {}, 0x8000001F, TopologyExtensions, L1AndLeaf1D},
        {"a VIA: L1 and L2", "CentaurHauls", 1, {}, 0x80000006, 0, L1AndLeaf6},
        {"Transmeta", "GenuineTMx86", 3, {}, 0x80000006, 0, L1AndLeaf6},
        {"Intel: its 0x80000006 is not AMD's", "GenuineIntel", 2, {}, 0x80000008, TopologyExtensions, None},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Label);
        Processor.SetVendor(row.HighestLeaf, row.Vendor);
        Processor.SetSignature(0xF4A, 0, 0);
        Processor.SetResultSets({row.Leaf2});
        Processor.SetLeaf(0x80000000, {row.HighestExtendedLeaf, 0, 0, 0});
        Processor.SetLeaf(0x80000001, {0, 0, row.ExtendedEcx, 0});
        Processor.SetLeaf(0x80000005, {0, 0, 0x20080140, 0x40040140});
        Processor.SetLeaf(0x80000006, l2l3);
        Processor.SetSubleaves(0x8000001D, properties);
        Processor.ClearCounts();
        std::string expected;
        if (row.Lines == L1AndLeaf1D || row.Lines == L1AndLeaf6) expected += l1;
        if (row.Lines == Leaf6 || row.Lines == L1AndLeaf6) expected += fromLeaf6;
        if (row.Lines == Leaf1D || row.Lines == L1AndLeaf1D) expected += fromLeaf1D;
        if (row.Leaf2.Eax == 0x00004001) expected = "\r\n   L2/L3キャッシュなし";
        const bool heading = row.HighestLeaf >= 2 || !expected.empty();
        EXPECT_EQ(List(), heading ? ExpectedCacheHeading + expected : "");
        const bool oneD = row.Lines == Leaf1D || row.Lines == L1AndLeaf1D;
        EXPECT_EQ(SubleafRuns(0x8000001D), oneD ? properties.size() : 0u);
        EXPECT_EQ(LeafRuns(0x80000006), row.Lines == Leaf6 || row.Lines == L1AndLeaf6 ? 1u : 0u);
    }
}

// Every code of AMD's table, on an L2 of 256 KB with 64-byte lines.
TEST_F(CacheLeafLines, EveryAssociativityCodeOf80000006) {
    static const struct {
        std::uint32_t Code;
        const char* Associativity;  // null: no cache, no line
    } codes[] = {
        {0x0, nullptr},    {0x1, ", 1-way"},   {0x2, ", 2-way"},
        {0x3, ", 3-way"},  {0x4, ", 4-way"},   {0x5, ", 6-way"},
        {0x6, ", 8-way"},  {0x7, ""},  // reserved
        {0x8, ", 16-way"}, {0x9, ""},  // "see 0x8000001D"
        {0xA, ", 32-way"}, {0xB, ", 48-way"},  {0xC, ", 64-way"},
        {0xD, ", 96-way"}, {0xE, ", 128-way"}, {0xF, ", fully associative"},
    };
    for (const auto& row : codes) {
        SCOPED_TRACE(row.Code);
        Processor.SetVendor(1, "AuthenticAMD");
        Processor.SetSignature(0x612, 0, 0);
        Processor.SetLeaf(0x80000000, {0x80000006, 0, 0, 0});
        Processor.SetLeaf(0x80000006, {0, 0, 0x01000040 | row.Code << 12, 0});
        const std::string expected = row.Associativity == nullptr
                                         ? ""
                                         : ExpectedCacheHeading + std::string("\r\n   256KB L2キャッシュ") +
                                               row.Associativity + ", 64 byte line size";
        EXPECT_EQ(List(), expected);
    }
}

// Told as the processor gives them: the Duron of model 3 reports its 64 KB
// L2 as 1 KB (AMD's erratum), and so does the line.
TEST_F(CacheLeafLines, ADuronReportingItsL2AsOneKilobyte) {
    Processor.SetVendor(1, "AuthenticAMD");
    Processor.SetSignature(0x630, 0, 0);
    Processor.SetLeaf(0x80000000, {0x80000006, 0, 0, 0});
    Processor.SetLeaf(0x80000006, {0, 0x41004100, 0x00018140, 0});
    EXPECT_EQ(List(), ExpectedCacheHeading + ExpectedUnifiedCache(2, "1KB", 16, 64));
}

// The forms of one line, straight from the facts.
TEST(CacheFactsLine, TheListsForms) {
    static const struct {
        CacheFacts Cache;
        const char* Expected;
    } cases[] = {
        {{CacheKind::Data, 1, 48, 12, false, false, 64},
         "\r\n   48KBデータキャッシュ, 12-way set associative, 64 byte line size"},
        {{CacheKind::Instruction, 1, 64, 0xFF, true, false, 64},
         "\r\n   64KB命令キャッシュ, fully associative, 64 byte line size"},
        {{CacheKind::Unified, 1, 16, 4, false, false, 32},
         "\r\n   16KB L1キャッシュ, 4-way, 32 byte line size"},
        {{CacheKind::Unified, 3, 32768, 16, false, false, 64},
         "\r\n   32MB L3キャッシュ, 16-way, 64 byte line size"},
        {{CacheKind::Unified, 4, 131072, 16, false, false, 64},
         "\r\n   128MB L4キャッシュ, 16-way, 64 byte line size"},
        {{CacheKind::Unified, 2, 1280, 10, false, false, 64},
         "\r\n   1280KB L2キャッシュ, 10-way, 64 byte line size"},
        {{CacheKind::Unified, 2, 0, 2, false, false, 64},
         "\r\n   0KB L2キャッシュ, 2-way, 64 byte line size"},
        {{CacheKind::Unified, 3, 6144, 0, false, true, 64}, "\r\n   6MB L3キャッシュ, 64 byte line size"},
        // a split cache beyond the first level is told by its level
        {{CacheKind::Data, 2, 256, 8, false, false, 64},
         "\r\n   256KB L2キャッシュ, 8-way, 64 byte line size"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Expected);
        EXPECT_EQ(Take(AppendCacheFactsLine(nullptr, row.Cache)), row.Expected);
    }
}

}  // namespace
}  // namespace velk
