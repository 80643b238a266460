// The cache information list over leaf-2 result sets of a fake processor,
// and the AMD TLB information block byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cpu/cache_descriptor_lines.h"
#include "cpu/cache_tlb_lines.h"
#include "cpu/cpuid_snapshot.h"
#include "replay/fake_processor.h"
#include "support/expected_cache_lines.h"
#include "support/report_texts.h"
#include "text/memory.h"

namespace velk {
namespace {

using test::Blanks;
using test::ExpectedCacheHeading;
using test::ExpectedCacheLineCount;
using test::ExpectedCacheLines;
using test::FakeProcessor;
using test::Take;

std::string ListOf(const std::vector<std::uint8_t>& descriptors) {
    return test::ExpectedCacheList(descriptors);
}

// The lines of the fake processor, through the snapshot that a report
// takes of it.
class CacheAndTlbLines : public testing::Test {
protected:
    void SetUp() override { Processor.SetSignature(0x686, 0, 0); }
    std::string Lines() {
        CaptureCpuidSnapshot(Snapshot, false);
        return Take(AppendCacheAndTlbLines(nullptr, Snapshot));
    }
    FakeProcessor Processor;
    CpuidSnapshot Snapshot;
};

TEST_F(CacheAndTlbLines, TheLeaf2ExampleGivesSevenLinesInTableOrder) {
    Processor.SetVendor(2, "GenuineIntel");
    Processor.SetResultSets({{0x03020101, 0, 0, 0x0C040843}});
    EXPECT_EQ(Lines(),
              "\r\n\r\nキャッシュ情報:"
              "\r\n   命令TLB, 4K pages, 4-way set associative, 32エントリ"
              "\r\n   命令TLB, 4M pages, fully associative, 2エントリ"
              "\r\n   データTLB, 4K pages, 4-way set associative, 64エントリ"
              "\r\n   データTLB, 4M pages, 4-way set associative, 8エントリ"
              "\r\n   16KB命令キャッシュ, 4-way set associative, 32 byte line size"
              "\r\n   16KBデータキャッシュ, 4-way set associative, 32 byte line size"
              "\r\n   統合キャッシュ, 32 byte cache line, 4-way set associative, 512K");
}

TEST_F(CacheAndTlbLines, ListsEachKnownDescriptorOnce) {
    static const struct {
        const char* Label;
        std::uint32_t HighestLeaf;
        std::vector<CpuidRegisters> Sets;
        std::string Expected;
    } cases[] = {
        {"highest leaf 1: no heading, no lines", 1, {{0x03020101, 0, 0, 0x0C040843}}, ""},
        {"highest leaf 0x80000002, unsigned: above 2",
         0x80000002,
         {{0x03020101, 0, 0, 0x0C040843}},
         ListOf({0x01, 0x02, 0x03, 0x04, 0x08, 0x0C, 0x43})},
        {"the count byte is never a descriptor", 2, {{0x00000001, 0, 0, 0}}, ListOf({})},
        {"set count 0: the heading alone", 2, {{0x43430800, 0x0C, 0, 0}}, ListOf({})},
        {"in two registers and two bytes: once", 2, {{0x43000001, 0x00004343, 0, 0x43}}, ListOf({0x43})},
        {"unlisted descriptors add nothing", 2, {{0x7D300001, 0x49FF0000, 0x0000B030, 0}}, ListOf({})},
        {"registers with bit 31 set; table order, not register order",
         2,
         {{0x00000001, 0, 0x80700000, 0x8000002C}},
         ListOf({0x70, 0x80})},
        {"every row of one group, out of order in the registers",
         2,
         {{0x85848301, 0x82, 0, 0}},
         ListOf({0x82, 0x83, 0x84, 0x85})},
        {"found only in the second set; its count byte is no descriptor",
         2,
         {{0x03020102, 0, 0, 0x0C040843}, {0x00850045, 0, 0, 0}},
         ListOf({0x01, 0x02, 0x03, 0x04, 0x08, 0x0C, 0x43, 0x85})},
        {"in both sets: once", 2, {{0x00220002, 0, 0, 0}, {0x00002200, 0, 0, 0}}, ListOf({0x22})},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Label);
        Processor.SetVendor(row.HighestLeaf, "GenuineIntel");
        Processor.SetResultSets(row.Sets);
        EXPECT_EQ(Lines(), row.Expected);
    }
}

// Cyrix numbered two descriptors its own way before Intel gave the bytes
// other meanings: on Cyrix 0x70 is a TLB for 4 KB pages, 4-way, 32 entries,
// and 0x80 a first-level cache of 16 KB, 4-way, with 16-byte lines; in
// Intel's table 0x70 is a 12K-uop trace cache and 0x80 a second-level cache
// of 512 KB, 8-way, with 64-byte lines. The Geode by NSC keeps Cyrix's
// meanings; every other vendor follows Intel's. 0x72 and 0x82 mean the same
// to every vendor and show that each line keeps its place in table order.
TEST_F(CacheAndTlbLines, Descriptors70And80AreReadInTheVendorsMeaning) {
    const std::string intelTrace = "\r\n   命令トレースキャッシュ, 8 way set associative, 12K uOps";
    const std::string intelL2 = "\r\n   統合キャッシュ, 64 byte cache line, 8 way set associative, 512K";
    const std::string cyrixTlb = "\r\n   統合TLB, 4K pages, 4-way set associative, 32エントリ";
    const std::string cyrixL1 = "\r\n   L1キャッシュ 4-way associative, 16byte/line";
    const std::string trace32K = "\r\n   命令トレースキャッシュ, 8 way set associative, 32K uOps";
    const std::string l2256K = "\r\n   統合キャッシュ, 32 byte cache line, 8 way set associative, 256K";
    static const struct {
        const char* Vendor;
        std::uint32_t HighestExtendedLeaf;
        std::uint8_t VendorClass;
        bool Cyrix;
    } vendors[] = {
        {"GenuineIntel", 0x80000008, VendorIntelOrOther, false},
        {"AuthenticAMD", 0x80000004, VendorAmd, false},  // no TLB block
        {"CentaurHauls", 0x80000004, VendorCentaur, false},
        {"GenuineTMx86", 0x80000006, VendorIntelOrOther, false},
        {"Virtual CPU ", 0x80000008, VendorIntelOrOther, false},
        {"CyrixInstead", 0, VendorCyrix, true},
        {"CyrixInstead", 0x80000005, VendorCyrixWithBrand, true},
        {"Geode by NSC", 0x80000005, VendorIntelOrOther, true},
    };
    static const struct {
        const char* Label;
        CpuidRegisters Set;
        bool Has70;
        bool Has80;
    } descriptors[] = {
        {"0x70 alone", {0x00007001, 0, 0, 0}, true, false},
        {"0x80 alone", {0x00000001, 0, 0, 0x00000080}, false, true},
        {"both, as the MediaGXm reports them", {0x00007001, 0, 0, 0x00000080}, true, true},
        {"both among neighbours", {0x72007001, 0, 0x00008200, 0x00000080}, true, true},
    };
    for (const auto& vendor : vendors) {
        for (const auto& row : descriptors) {
            SCOPED_TRACE(testing::Message()
                         << vendor.Vendor << " " << vendor.HighestExtendedLeaf << ", " << row.Label);
            Processor.SetVendor(2, vendor.Vendor);
            Processor.SetLeaf(0x80000000, {vendor.HighestExtendedLeaf, 0, 0, 0});
            Processor.SetResultSets({row.Set});
            const bool neighbours = (row.Set.Eax >> 24) == 0x72;
            std::string expected = ExpectedCacheHeading;
            if (row.Has70) expected += vendor.Cyrix ? cyrixTlb : intelTrace;
            if (neighbours) expected += trace32K;
            if (row.Has80) expected += vendor.Cyrix ? cyrixL1 : intelL2;
            if (neighbours) expected += l2256K;
            EXPECT_EQ(Lines(), expected);
            EXPECT_EQ(Snapshot.VendorClass, vendor.VendorClass);
        }
    }
}

TEST_F(CacheAndTlbLines, EveryListedDescriptorAloneGivesItsOwnLine) {
    // Each descriptor alone in the result set: its typed line and no other.
    for (std::size_t i = 0; i < ExpectedCacheLineCount; ++i) {
        const test::ExpectedCacheLine& row = ExpectedCacheLines[i];
        SCOPED_TRACE(int(row.Descriptor));
        Processor.SetVendor(2, "GenuineIntel");
        Processor.SetResultSets({{0x00000001u | std::uint32_t{row.Descriptor} << 24, 0, 0, 0}});
        EXPECT_EQ(Lines(), ExpectedCacheHeading + std::string(row.Line));
    }
    EXPECT_EQ(CacheDescriptorLineCount, 41u);
}

// A processor whose leaf 2 lists all 41 descriptors over three result sets,
// in no particular order: the whole list, line by line in table order.
TEST_F(CacheAndTlbLines, EveryDescriptorAtOnceGivesTheWholeListInTableOrder) {
    Processor.SetVendor(2, "GenuineIntel");
    Processor.SetResultSets({
        {0x85018203, 0x7B22400C, 0x6629410A, 0x52700804},
        {0x3C5B7900, 0x42068072, 0x5D676823, 0x02395C45},
        {0x7A250000, 0x7C444351, 0x50030071, 0x00008384},
    });
    const std::string list = Lines();

    std::vector<std::string> lines;
    for (std::size_t start = list.find("\r\n   "); start != std::string::npos;) {
        const std::size_t end = list.find("\r\n", start + 2);
        lines.push_back(list.substr(start, end == std::string::npos ? end : end - start));
        start = end;
    }
    EXPECT_EQ(list.substr(0, std::string(ExpectedCacheHeading).size()), ExpectedCacheHeading);
    ASSERT_EQ(lines.size(), ExpectedCacheLineCount);
    for (std::size_t i = 0; i < ExpectedCacheLineCount; ++i) {
        SCOPED_TRACE(testing::Message() << "order " << i + 1 << ", descriptor 0x" << std::hex
                                        << int(ExpectedCacheLines[i].Descriptor));
        EXPECT_EQ(lines[i], ExpectedCacheLines[i].Line);
    }
}

// Data TLB associativity 0xFF and 32 entries on the left, the instruction
// TLB's 0x04 and 16 on the right; a 64 KB data cache beside a 32 KB
// instruction cache.
const CpuidRegisters AmdLeaf = {0x12345678, 0xFF200410, 0x40020140, 0x20040220};

std::string ExpectedTlbBlock() {
    return "\r\n\r\n[TLB情報]"
           "\r\n <データTLB>" +
           Blanks(28) +
           "<命令TLB>"
           "\r\n Associativity: FFh" +
           Blanks(21) +
           " Associativity: 04h"
           "\r\n #エントリ    : 32" +
           Blanks(22) +
           " #エントリ    : 16"
           "\r\n[L1データキャッシュ]" +
           Blanks(20) +
           "[L1命令キャッシュ]"
           "\r\n サイズ       : 64KB" +
           Blanks(20) +
           " サイズ       : 32KB"
           "\r\n Associativity: 02h" +
           Blanks(21) +
           " Associativity: 04h"
           "\r\n Lines per Tag: 1" +
           Blanks(23) +
           " Lines per Tag: 2"
           "\r\n Line size    : 64bytes" +
           Blanks(17) + " Line size    : 32bytes";
}

TEST(TlbInformationBlock, IsByteExactWithTheRightColumnAtByte40) {
    const std::string block = Take(AppendTlbInformationBlock(nullptr, AmdLeaf));
    EXPECT_EQ(block, ExpectedTlbBlock());

    // Every row after the title, counted in code page 932 bytes: the right
    // column begins 40 bytes in, and a value row's right label there is
    // its left label again.
    const std::size_t firstRow = block.find("\r\n", block.find("[TLB"));
    std::size_t rows = 0;
    for (std::size_t start = firstRow; start != std::string::npos; start = block.find("\r\n", start + 2)) {
        const std::string row = block.substr(start + 2, block.find("\r\n", start + 2) - start - 2);
        SCOPED_TRACE(row);
        ASSERT_GT(row.size(), 40u);
        EXPECT_EQ(row[39], ' ');
        const std::size_t colon = row.find(':');
        if (colon == std::string::npos) {
            EXPECT_TRUE(row[40] == '<' || row[40] == '[');
        } else {
            EXPECT_EQ(row.substr(40, colon + 1), row.substr(0, colon + 1));
        }
        ++rows;
    }
    EXPECT_EQ(rows, 8u);
}

TEST(TlbInformationBlock, PrintsTheBytesAsTheyAre) {
    const std::string block =
        Take(AppendTlbInformationBlock(nullptr, {0, 0x00FF00FF, 0xFFFFFFFF, 0x80000000}));
    EXPECT_NE(block.find("\r\n Associativity: 00h" + Blanks(21) + " Associativity: 00h"), std::string::npos);
    EXPECT_NE(block.find("\r\n #エントリ    : 255" + Blanks(21) + " #エントリ    : 255"), std::string::npos);
    // The left size is a signed conversion of a byte: no minus sign.
    EXPECT_NE(block.find("\r\n サイズ       : 255KB" + Blanks(19) + " サイズ       : 128KB"),
              std::string::npos);
    EXPECT_NE(block.find("\r\n Line size    : 255bytes" + Blanks(16) + " Line size    : 0bytes"),
              std::string::npos);
}

TEST_F(CacheAndTlbLines, TlbBlockOnlyForAmdWithLeaf80000005) {
    static const struct {
        const char* Label;
        const char* Vendor;
        std::uint32_t HighestExtendedLeaf;
        std::uint8_t VendorClass;
        bool Block;
    } cases[] = {
        {"AMD, 0x80000005", "AuthenticAMD", 0x80000005, VendorAmd, true},
        {"AMD, 0x80000008", "AuthenticAMD", 0x80000008, VendorAmd, true},
        {"AMD, 0xFFFFFFFF", "AuthenticAMD", 0xFFFFFFFF, VendorAmd, true},
        {"AMD, 0x80000004", "AuthenticAMD", 0x80000004, VendorAmd, false},
        {"AMD, no extended leaves", "AuthenticAMD", 0x80000000, VendorAmd, false},
        {"Cyrix with the brand string", "CyrixInstead", 0x80000005, VendorCyrixWithBrand, false},
        {"Centaur", "CentaurHauls", 0x80000005, VendorCentaur, false},
        {"IBM", "         IBM", 0x80000005, VendorIbm, false},
        {"Intel or other", "GenuineIntel", 0x80000008, VendorIntelOrOther, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Label);
        // Highest standard leaf 1: no cache list, and the block stands alone.
        Processor.SetVendor(1, row.Vendor);
        Processor.SetLeaf(0x80000000, {row.HighestExtendedLeaf, 0, 0, 0});
        Processor.SetLeaf(0x80000005, AmdLeaf);
        Processor.ClearCounts();

        EXPECT_EQ(Lines(), row.Block ? ExpectedTlbBlock() : "");
        EXPECT_EQ(Snapshot.VendorClass, row.VendorClass);
        // The snapshot asks for the leaf only for the block.
        const std::vector<std::uint32_t>& run = Processor.LeavesRun();
        EXPECT_EQ(std::count(run.begin(), run.end(), 0x80000005u), row.Block ? 1 : 0);
    }
}

TEST_F(CacheAndTlbLines, CacheListComesBeforeTheTlbBlock) {
    Processor.SetVendor(2, "AuthenticAMD");
    Processor.SetResultSets({{0x00000001, 0, 0, 0x40}});
    Processor.SetLeaf(0x80000000, {0x80000008, 0, 0, 0});
    Processor.SetLeaf(0x80000005, AmdLeaf);
    EXPECT_EQ(Lines(), std::string(ExpectedCacheHeading) + "\r\n   L2/L3キャッシュなし" + ExpectedTlbBlock());
}

}  // namespace
}  // namespace velk
