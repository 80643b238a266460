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
    // Takes a fresh snapshot on each call, so a test may change Processor and call again. Snapshot
    // keeps the last capture for checks that follow the call.
    std::string Lines() {
        CaptureCpuidSnapshot(Snapshot, false);
        return Take(AppendCacheAndTlbLines(nullptr, Snapshot));
    }
    FakeProcessor Processor;
    CpuidSnapshot Snapshot;
};

// The low byte 01 of the first register is the set count. The descriptors are then 01, 02, 03 from
// that register and 43, 08, 04, 0C from the last one. 43 comes first in its register but last in
// the list, and the zero registers add no line.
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
        // prefetch sizes, the leaf-0x18 and the leaf-4 notes (no leaf 4
        // here), and bytes Intel's table has no row for
        {"unlisted descriptors add nothing", 2, {{0xF1F00001, 0xFEFF0000, 0x00001007, 0x8A15}}, ListOf({})},
        {"registers with bit 31 set; table order, not register order",
         2,
         {{0x00000001, 0, 0x80700000, 0x8000002C}},
         ListOf({0x70, 0x80, 0x2C})},
        {"a later descriptor after the 41 rows, whatever its byte",
         2,
         {{0x01022C01, 0, 0, 0x85}},
         ListOf({0x01, 0x02, 0x85, 0x2C})},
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
    for (std::size_t i = 0; i < test::ExpectedLaterCacheLineCount; ++i) {
        const test::ExpectedLaterCacheLine& row = test::ExpectedLaterCacheLines[i];
        SCOPED_TRACE(int(row.Descriptor));
        Processor.SetVendor(2, "GenuineIntel");
        Processor.SetResultSets({{0x00000001u | std::uint32_t{row.Descriptor} << 24, 0, 0, 0}});
        EXPECT_EQ(Lines(), ExpectedCacheHeading + row.Line);
    }
    EXPECT_EQ(ExpectedCacheLineCount, 41u);
    EXPECT_EQ(CacheDescriptorLineCount, ExpectedCacheLineCount + test::ExpectedLaterCacheLineCount);
}

// Every later descriptor at once, spread over result sets from the highest
// byte down: the lines in ascending order of the byte, where Intel gives
// two bytes one meaning (0x1D and 0x3B, 0x3E and 0x86, 0x4A and 0xDE, 0x4B
// and 0xE4, 0x5A, 0xC4 and 0x63's first TLB) the line once, at the first.
TEST_F(CacheAndTlbLines, LaterDescriptorsFollowInAscendingOrder) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = test::ExpectedLaterCacheLineCount; i-- > 0;)
        bytes.push_back(test::ExpectedLaterCacheLines[i].Descriptor);
    std::vector<CpuidRegisters> sets;
    for (std::size_t at = 0; at < bytes.size(); at += 15) {
        std::uint8_t b[16] = {};
        for (std::size_t i = 0; i < 15 && at + i < bytes.size(); ++i) b[1 + i] = bytes[at + i];
        auto word = [&](int first) {
            return std::uint32_t{b[first]} | std::uint32_t{b[first + 1]} << 8 |
                   std::uint32_t{b[first + 2]} << 16 | std::uint32_t{b[first + 3]} << 24;
        };
        sets.push_back({word(0), word(4), word(8), word(12)});
    }
    sets[0].Eax = (sets[0].Eax & 0xFFFFFF00) | static_cast<std::uint32_t>(sets.size());
    Processor.SetVendor(2, "GenuineIntel");
    Processor.SetResultSets(sets);
    static const std::uint8_t Repeats[] = {0x3B, 0x86, 0xDE, 0xE4, 0xC4};
    std::string expected = ExpectedCacheHeading;
    for (std::size_t i = 0; i < test::ExpectedLaterCacheLineCount; ++i) {
        const test::ExpectedLaterCacheLine& row = test::ExpectedLaterCacheLines[i];
        if (std::find(std::begin(Repeats), std::end(Repeats), row.Descriptor) != std::end(Repeats)) continue;
        // 0x63: its 1 GB TLB only, after 0x5A's
        expected += row.Descriptor == 0x63 ? row.Line.substr(row.Line.find("\r\n", 2)) : row.Line;
    }
    EXPECT_EQ(Lines(), expected);
}

// Intel's 0x49 is the third-level cache of the Xeon MP of family 0Fh model
// 06h, and a second-level cache on every other processor.
TEST_F(CacheAndTlbLines, Descriptor49IsAThirdLevelOnlyOnFamily0FModel06) {
    const std::string l3 = test::ExpectedUnifiedCache(3, "4MB", 16, 64);
    const std::string l2 = test::ExpectedUnifiedCache(2, "4MB", 16, 64);
    static const struct {
        std::uint32_t Signature;
        bool ThirdLevel;
    } cases[] = {
        {0x00000F64, true},   // family 0Fh model 06h
        {0x00000F68, true},   // another stepping
        {0x00000F48, false},  // model 04h
        {0x00010F60, false},  // extended model 1: model 16h
        {0x000006F6, false},  // family 6 model 0Fh, the Core 2
        {0x00100F60, false},  // extended family 1: family 10h
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << row.Signature);
        Processor.SetVendor(2, "GenuineIntel");
        Processor.SetSignature(row.Signature, 0, 0);
        Processor.SetResultSets({{0x00004901, 0, 0, 0}});
        EXPECT_EQ(Lines(), ExpectedCacheHeading + (row.ThirdLevel ? l3 : l2));
    }
}

// A processor whose leaf 2 lists all 41 descriptors over three result sets,
// in no particular order: the whole list, line by line in table order.
TEST_F(CacheAndTlbLines, EveryDescriptorAtOnceGivesTheWholeListInTableOrder) {
    Processor.SetVendor(2, "GenuineIntel");
    // The three sets bring 15, 15 and 11 descriptors, 41 together. The bytes left over are the
    // count 3, the low bytes of the later sets and zeros, none of which may add a line.
    Processor.SetResultSets({
        {0x85018203, 0x7B22400C, 0x6629410A, 0x52700804},
        {0x3C5B7900, 0x42068072, 0x5D676823, 0x02395C45},
        {0x7A250000, 0x7C444351, 0x50030071, 0x00008384},
    });
    const std::string list = Lines();

    std::vector<std::string> lines;
    // Cuts the list into pieces that keep their leading line break, as the expected lines do. The
    // heading is passed over because no three blanks follow its breaks. The search for the end
    // starts two bytes on, or it would find the same break again and never advance; at the last
    // line it finds npos, which takes the rest and ends the loop.
    for (std::size_t start = list.find("\r\n   "); start != std::string::npos;) {
        const std::size_t end = list.find("\r\n", start + 2);
        lines.push_back(list.substr(start, end == std::string::npos ? end : end - start));
        start = end;
    }
    EXPECT_EQ(list.substr(0, std::string(ExpectedCacheHeading).size()), ExpectedCacheHeading);
    // Stops the test on a wrong count, since the loop below indexes both tables up to the expected
    // one.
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

// AmdLeaf worked out by hand: 0x40020140 is 0x40 = 64 KB, associativity 02, 1 line per tag and
// 0x40 = 64 bytes a line. The first register, 0x12345678, appears nowhere. The blanks fill the
// left column to 40 bytes: " Associativity: FFh" has 19, so 21 follow.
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
        // For the last row the inner find gives npos, and the count stays so large that substr
        // takes everything to the end.
        const std::string row = block.substr(start + 2, block.find("\r\n", start + 2) - start - 2);
        SCOPED_TRACE(row);
        // The reads at bytes 39 and 40 below need a row longer than this.
        ASSERT_GT(row.size(), 40u);
        EXPECT_EQ(row[39], ' ');
        // A plain byte search works here, because the second byte of a code page 932 character is
        // never a colon. Rows without one are the two heading rows.
        const std::size_t colon = row.find(':');
        if (colon == std::string::npos) {
            EXPECT_TRUE(row[40] == '<' || row[40] == '[');
        } else {
            // The colon is at byte 14 in the value rows, so 15 bytes are compared, the leading
            // blank included.
            EXPECT_EQ(row.substr(40, colon + 1), row.substr(0, colon + 1));
        }
        ++rows;
    }
    // Two heading rows, two TLB value rows and four cache value rows.
    EXPECT_EQ(rows, 8u);
}

TEST(TlbInformationBlock, PrintsTheBytesAsTheyAre) {
    // Extreme bytes: 0x00FF00FF gives associativity 0 and 255 entries on both sides, and the top
    // byte of 0x80000000 must come out as 128. A three-digit value takes one blank from the
    // padding, 21 instead of 22 after 255 entries, so the right column stays in place.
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
        bool L1Lines;  // another vendor in AMD's layout: its L1 as cache lines
    } cases[] = {
        {"AMD, 0x80000005", "AuthenticAMD", 0x80000005, VendorAmd, true, false},
        {"AMD, 0x80000008", "AuthenticAMD", 0x80000008, VendorAmd, true, false},
        {"AMD, 0xFFFFFFFF", "AuthenticAMD", 0xFFFFFFFF, VendorAmd, true, false},
        {"AMD, 0x80000004", "AuthenticAMD", 0x80000004, VendorAmd, false, false},
        {"AMD, no extended leaves", "AuthenticAMD", 0x80000000, VendorAmd, false, false},
        {"Cyrix with the brand string", "CyrixInstead", 0x80000005, VendorCyrixWithBrand, false, false},
        {"Centaur", "CentaurHauls", 0x80000005, VendorCentaur, false, true},
        {"Centaur, 0x80000004", "CentaurHauls", 0x80000004, VendorCentaur, false, false},
        {"Transmeta", "GenuineTMx86", 0x80000005, VendorIntelOrOther, false, true},
        {"Hygon", "HygonGenuine", 0x80000005, VendorIntelOrOther, false, true},
        {"IBM", "         IBM", 0x80000005, VendorIbm, false, false},
        {"Intel or other", "GenuineIntel", 0x80000008, VendorIntelOrOther, false, false},
    };
    // ECX 0x40020140: 64 KB, 2-way, 64-byte lines; EDX 0x20040220: 32 KB,
    // 4-way, 32-byte lines.
    const std::string l1Lines = ExpectedCacheHeading + test::ExpectedDataCache("64KB", 2, 64) +
                                test::ExpectedInstructionCache("32KB", 4, 32);
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Label);
        // Highest standard leaf 1: no cache list, and the block stands alone.
        Processor.SetVendor(1, row.Vendor);
        Processor.SetLeaf(0x80000000, {row.HighestExtendedLeaf, 0, 0, 0});
        Processor.SetLeaf(0x80000005, AmdLeaf);
        Processor.ClearCounts();

        EXPECT_EQ(Lines(), row.Block ? ExpectedTlbBlock() : row.L1Lines ? l1Lines : "");
        EXPECT_EQ(Snapshot.VendorClass, row.VendorClass);
        // The snapshot asks for the leaf only for the block or the lines.
        const std::vector<std::uint32_t>& run = Processor.LeavesRun();
        EXPECT_EQ(std::count(run.begin(), run.end(), 0x80000005u), row.Block || row.L1Lines ? 1 : 0);
    }
}

// The vendor limits only the TLB block: an AMD processor with leaf 2 gets the cache list as well.
// Descriptor 0x40 gives the single list line, and the blank line between the two parts comes from
// the breaks that open the block.
TEST_F(CacheAndTlbLines, CacheListComesBeforeTheTlbBlock) {
    Processor.SetVendor(2, "AuthenticAMD");
    Processor.SetResultSets({{0x00000001, 0, 0, 0x40}});
    Processor.SetLeaf(0x80000000, {0x80000008, 0, 0, 0});
    Processor.SetLeaf(0x80000005, AmdLeaf);
    EXPECT_EQ(Lines(), std::string(ExpectedCacheHeading) + "\r\n   L2/L3キャッシュなし" + ExpectedTlbBlock());
}

}  // namespace
}  // namespace velk
