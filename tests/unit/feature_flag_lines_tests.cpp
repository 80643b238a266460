// The feature flag table over snapshots set by hand: layout by the highest
// extended leaf, heading and names by vendor class, rows byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cpu/cpuid_snapshot.h"
#include "cpu/feature_flag_lines.h"
#include "support/expected_flag_names.h"
#include "support/report_texts.h"
#include "text/memory.h"

namespace velk {
namespace {

using test::Blanks;
using test::Take;

// Each Japanese character counts as two bytes in these literals, so this title is 21 bytes: 7 for
// the brackets and "CPUID", 14 for the seven characters. The offsets in the tests below rest on
// that width. The headings further down are built from this constant at start-up, in order of
// definition, so it has to stay above them.
const std::string StandardTitle = "[CPUID標準機能フラグ]";

// Bits 0, 4, 11 and 31 of the standard flags; 1, 10 and 30 of the extended.
constexpr std::uint32_t Standard = 0x80000811;
// No bit is set both here and in Standard, so a column filled from the wrong field would show. Bit
// 10 is set here and bit 11 there, the two places where the Cyrix and AMD tables name the fast
// system call.
constexpr std::uint32_t Extended = 0x40000402;
// Indexed by bit number, so bit 0 stands leftmost, the reverse of the hexadecimal constant:
// 0x80000811 gives a '1' at places 0, 4, 11 and 31.
const char StandardValues[] = "10001000000100000000000000000001";
// In the same order, 0x40000402 gives a '1' at places 1, 10 and 30.
const char ExtendedValues[] = "01000000001000000000000000000010";

// One block of the report cut at its line breaks, which are not kept. Rows[n] is the row of bit n,
// so a test checks for 32 rows before it indexes them.
struct Table {
    std::string Heading;  // the line after the empty one
    std::vector<std::string> Rows;
};

// Works on the table and on the later block alike, since both open with an empty line and end
// without a CR LF. A trailing CR LF would add an empty 33rd row and fail the callers' counts. The
// text needs at least four bytes, because substr throws when it starts past the end.
Table Split(const std::string& text) {
    Table table;
    EXPECT_EQ(text.rfind("\r\n\r\n", 0), 0u);
    // The second CR LF of the opening. From here on, start stands on the CR LF before the line to
    // be cut, hence the "+ 2" below.
    std::size_t start = 2;
    while (start != std::string::npos) {
        const std::size_t end = text.find("\r\n", start + 2);
        // With the 21-byte standard title alone, start is 2 and end is 25, so the length is 25 - 2
        // - 2 = 21. On the last line end is npos, and substr takes all that is left.
        const std::string line = text.substr(start + 2, end == std::string::npos ? end : end - start - 2);
        if (table.Heading.empty()) {
            table.Heading = line;
        } else {
            table.Rows.push_back(line);
        }
        // Taking over npos after the last line is what ends the loop.
        start = end;
    }
    return table;
}

// A field of blanks alone gives the empty text: find_last_not_of returns npos, and npos + 1 wraps
// to 0.
std::string Trimmed(const std::string& field) { return field.substr(0, field.find_last_not_of(' ') + 1); }

// Gives the report text for one vendor class and one highest extended leaf, with the same flag
// values each time. The snapshot is static and shared by the calls, so it is cleared first;
// otherwise values of the previous case would leak into the next. The callers also rely on the
// cleared fields bringing no later block, whose lines Split would count as rows.
std::string Table2(std::uint8_t vendorClass, std::uint32_t highestExtendedLeaf) {
    static CpuidSnapshot cpu;
    ClearCpuidSnapshot(cpu);
    cpu.VendorClass = vendorClass;
    cpu.HighestExtendedLeaf = highestExtendedLeaf;
    cpu.StandardFeatures = Standard;
    cpu.ExtendedFeatures = Extended;
    return Take(AppendFeatureFlagLines(nullptr, cpu));
}

class FeatureFlagLines : public testing::Test {};

// 0x80000001 is the last highest leaf that gives the single column; the tests below get two
// columns from 0x80000002 on. The snapshot carries the extended flags here too, so their absence
// comes from the leaf and not from empty values.
TEST_F(FeatureFlagLines, SingleColumnUpToLeaf80000001) {
    static const struct {
        const char* Label;
        std::uint8_t VendorClass;
        std::uint32_t HighestExtendedLeaf;
    } cases[] = {
        {"no extended leaves", VendorIntelOrOther, 0},
        {"extended leaves up to 0x80000001, AMD", VendorAmd, 0x80000001},
        {"extended leaves up to 0x80000001, Cyrix", VendorCyrix, 0x80000001},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Label);
        const Table table = Split(Table2(row.VendorClass, row.HighestExtendedLeaf));
        EXPECT_EQ(table.Heading, StandardTitle);
        // Has to be an ASSERT: it leaves the test before Rows is indexed past its end.
        ASSERT_EQ(table.Rows.size(), 32u);
        // Bit number in two places, a hyphen, the name in 32 bytes, a colon
        // and the value; the extended flags are shown nowhere.
        for (int bit = 0; bit < 32; ++bit) {
            const std::string& line = table.Rows[bit];
            SCOPED_TRACE(line);
            // 3 bytes of number and hyphen, 32 of name, the colon and the value make 37. The
            // checks at places 35 and 36 need this length to hold first.
            ASSERT_EQ(line.size(), 37u);
            EXPECT_EQ(line.substr(0, 3), (bit < 10 ? " " : "") + std::to_string(bit) + "-");
            EXPECT_EQ(line[35], ':');
            EXPECT_EQ(line[36], StandardValues[bit]);
        }
    }
}

TEST_F(FeatureFlagLines, SingleColumnRowsByteForByte) {
    // AMD has a heading and names of its own, yet with no extended leaf the vendor class changes
    // nothing.
    const std::string text = Table2(VendorAmd, 0);
    const std::string start =
        "\r\n\r\n[CPUID標準機能フラグ]"
        "\r\n 0-オンチップ浮動小数点ユニット" +
        Blanks(4) + ":1\r\n 1-仮想モード拡張" + Blanks(18) + ":0\r\n";
    EXPECT_EQ(text.substr(0, start.size()), start);
    EXPECT_NE(text.find("\r\n11-高速システムコール" + Blanks(14) + ":1\r\n12-"), std::string::npos);
    // Two rows of 2 + 37 bytes are 78, so this also shows that the text stops at the last value,
    // with no CR LF after it.
    EXPECT_EQ(text.substr(text.size() - 78),
              "\r\n30-未定義" + Blanks(26) + ":0\r\n31-未定義" + Blanks(26) + ":1");
}

// 18 blanks between the titles.
const std::string Cyrix = StandardTitle + Blanks(18) + "[CPUID拡張機能フラグ(Cyrix)]";
const std::string Amd = StandardTitle + Blanks(18) + "[CPUID拡張機能フラグ(AMD)]";
const std::string Intel = StandardTitle + Blanks(18) + "[CPUID拡張機能フラグ(Intel)]";
// For the vendor classes without a name table: no vendor in parentheses, and "Unknown" in the
// rows.
const std::string Other = StandardTitle + Blanks(18) + "[CPUID拡張機能フラグ]";

// Runs each vendor class with a highest leaf of 0x80000002 or more. The value beyond that does not
// matter, up to 0xFFFFFFFF for NexGen. The two Cyrix classes have to give the same heading and
// names.
TEST_F(FeatureFlagLines, TwoColumnsHeadedAndNamedByVendorClass) {
    static const struct {
        const char* Label;
        std::uint8_t VendorClass;
        std::uint32_t HighestExtendedLeaf;
        const std::string& Heading;
        // Extended names of bits 0, 10, 11, 23, 24 and 31.
        std::vector<std::string> Names;
    } cases[] = {
        {"Cyrix with the brand string",
         VendorCyrixWithBrand,
         0x80000005,
         Cyrix,
         {"オンチップ浮動小数点ユニット", "高速システムコール", "未定義", "MMX命令のサポート",
          "Cyrix MMX拡張命令", "3DNow!命令"}},
        {"Cyrix",
         VendorCyrix,
         0x80000002,
         Cyrix,
         {"オンチップ浮動小数点ユニット", "高速システムコール", "未定義", "MMX命令のサポート",
          "Cyrix MMX拡張命令", "3DNow!命令"}},
        {"AMD",
         VendorAmd,
         0x80000008,
         Amd,
         {"浮動小数点ユニット", "未定義", "高速システムコール", "MMX命令のサポート", "FXSAVE/FXRSTOR",
          "3DNow!命令"}},
        {"Intel",
         VendorIntelOrOther,
         0x80000004,
         Intel,
         {"未定義", "未定義", "未定義", "未定義", "未定義", "未定義"}},
        {"IBM",
         VendorIbm,
         0x80000002,
         Other,
         {"Unknown", "Unknown", "Unknown", "Unknown", "Unknown", "Unknown"}},
        {"Centaur",
         VendorCentaur,
         0x80000006,
         Other,
         {"Unknown", "Unknown", "Unknown", "Unknown", "Unknown", "Unknown"}},
        {"UMC",
         VendorUmc,
         0x80000002,
         Other,
         {"Unknown", "Unknown", "Unknown", "Unknown", "Unknown", "Unknown"}},
        {"NexGen",
         VendorNexGen,
         0xFFFFFFFF,
         Other,
         {"Unknown", "Unknown", "Unknown", "Unknown", "Unknown", "Unknown"}},
        {"unset",
         VendorUnset,
         0x80000002,
         Other,
         {"Unknown", "Unknown", "Unknown", "Unknown", "Unknown", "Unknown"}},
    };
    // Parallel to Names in the cases: Names[i] belongs to bit namedBits[i], so the two change
    // together, along with the 6 of the loop below.
    const int namedBits[] = {0, 10, 11, 23, 24, 31};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Label);
        const Table table = Split(Table2(row.VendorClass, row.HighestExtendedLeaf));
        EXPECT_EQ(table.Heading, row.Heading);
        ASSERT_EQ(table.Rows.size(), 32u);
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(namedBits[i]);
            // The second column starts at byte 39 and its number and hyphen take 3 bytes, so its
            // name field is bytes 42 to 73.
            EXPECT_EQ(Trimmed(table.Rows[namedBits[i]].substr(42, 32)), row.Names[i]);
        }
        // The extended column starts at byte 39, under the second title,
        // whatever the names; every row carries both values.
        EXPECT_EQ(row.Heading.find("[CPUID拡張"), 39u);
        for (int bit = 0; bit < 32; ++bit) {
            const std::string& line = table.Rows[bit];
            SCOPED_TRACE(line);
            // 37 bytes for each column and 2 blanks between them.
            ASSERT_EQ(line.size(), 76u);
            // Covers the seam of the columns: the first value, the gap and the repeated bit
            // number. For bit 11 it is ":1  11".
            EXPECT_EQ(line.substr(35, 6), std::string(":") + StandardValues[bit] + "  " + line.substr(0, 2));
            EXPECT_EQ(line[41], '-');
            // The name begins right after the hyphen; its padding comes behind it.
            EXPECT_NE(line[42], ' ');
            EXPECT_EQ(line[74], ':');
            EXPECT_EQ(line[75], ExtendedValues[bit]);
        }
    }
}

TEST_F(FeatureFlagLines, TwoColumnRowsByteForByte) {
    const std::string amd = Table2(VendorAmd, 0x80000008);
    EXPECT_NE(amd.find("\r\n 0-オンチップ浮動小数点ユニット" + Blanks(4) + ":1   0-浮動小数点ユニット" +
                       Blanks(14) + ":0\r\n"),
              std::string::npos);
    // A bit without a meaning still shows its raw value: bit 10 of 0x40000402 is 1, though AMD's
    // table calls it undefined.
    EXPECT_NE(amd.find("\r\n10-未定義" + Blanks(26) + ":0  10-未定義" + Blanks(26) + ":1\r\n"),
              std::string::npos);
    EXPECT_NE(amd.find("\r\n11-高速システムコール" + Blanks(14) + ":1  11-高速システムコール" + Blanks(14) +
                       ":0\r\n"),
              std::string::npos);

    const std::string cyrix = Table2(VendorCyrix, 0x80000002);
    // The same flags as for AMD, read by another table: here bit 10 is the fast system call and
    // bit 11 is undefined.
    EXPECT_NE(cyrix.find("\r\n10-未定義" + Blanks(26) + ":0  10-高速システムコール" + Blanks(14) + ":1\r\n"),
              std::string::npos);
    EXPECT_NE(cyrix.find("\r\n11-高速システムコール" + Blanks(14) + ":1  11-未定義" + Blanks(26) + ":0\r\n"),
              std::string::npos);

    const std::string centaur = Table2(VendorCentaur, 0x80000005);
    // 78 bytes are now one whole row, 2 for the CR LF and 76 for both columns.
    EXPECT_EQ(centaur.substr(centaur.size() - 78),
              "\r\n31-未定義" + Blanks(26) + ":1  31-Unknown" + Blanks(25) + ":0");
}

// Every layout whole, every row against the names typed bit by bit: a wrong
// name in any of the four tables, or a wrong heading, shows its row.
TEST_F(FeatureFlagLines, EveryLayoutWholeWithTheTypedNames) {
    using namespace test;
    static const struct {
        const char* Label;
        std::uint8_t VendorClass;
        std::uint32_t HighestExtendedLeaf;
        const std::string& Heading;
        const char* const* Names;  // null for the single column
    } cases[] = {
        {"single column", VendorIntelOrOther, 0x80000001, ExpectedSingleColumnHeading, nullptr},
        {"Intel", VendorIntelOrOther, 0x80000002, ExpectedIntelHeading, ExpectedIntelNames},
        {"AMD", VendorAmd, 0x80000008, ExpectedAmdHeading, ExpectedAmdNames},
        {"Cyrix", VendorCyrix, 0x80000002, ExpectedCyrixHeading, ExpectedCyrixNames},
        {"Cyrix with the brand string", VendorCyrixWithBrand, 0x80000005, ExpectedCyrixHeading,
         ExpectedCyrixNames},
        {"IBM", VendorIbm, 0x80000002, ExpectedUnnamedHeading, ExpectedUnnamedNames},
        {"Centaur", VendorCentaur, 0x80000005, ExpectedUnnamedHeading, ExpectedUnnamedNames},
        {"UMC", VendorUmc, 0x80000002, ExpectedUnnamedHeading, ExpectedUnnamedNames},
        {"NexGen", VendorNexGen, 0x80000002, ExpectedUnnamedHeading, ExpectedUnnamedNames},
        {"unset", VendorUnset, 0x80000002, ExpectedUnnamedHeading, ExpectedUnnamedNames},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Label);
        const Table table = Split(Table2(row.VendorClass, row.HighestExtendedLeaf));
        EXPECT_EQ(table.Heading, row.Heading);
        ASSERT_EQ(table.Rows.size(), 32u);
        for (int bit = 0; bit < 32; ++bit) {
            SCOPED_TRACE(bit);
            // The expected field ends with the colon, so the value is joined straight to it.
            std::string expected = ExpectedFlagField(bit, ExpectedStandardNames[bit]) + StandardValues[bit];
            if (row.Names != nullptr)
                expected += "  " + ExpectedFlagField(bit, row.Names[bit]) + ExtendedValues[bit];
            EXPECT_EQ(table.Rows[bit], expected);
        }
    }
}

// The block after the table, on snapshots shaped like real processors: leaf
// 0's highest leaf, leaf 1 ECX and leaf 7 EBX as each gives them.
struct LaterFlags {
    // Decides whether Leaf7Ebx counts: from 7 on it is shown, below 7 it is ignored even when it
    // has bits set.
    std::uint32_t HighestStandardLeaf;
    std::uint32_t Ecx;
    std::uint32_t Leaf7Ebx;
};

// The vendor class and extended leaf are fixed, so the table ahead of the block is the two-column
// Intel one in each case, and differences between cases come from the three later fields alone.
std::string WithLaterFlags(const LaterFlags& flags) {
    static CpuidSnapshot cpu;
    ClearCpuidSnapshot(cpu);
    cpu.VendorClass = VendorIntelOrOther;
    cpu.HighestExtendedLeaf = 0x80000008;
    cpu.StandardFeatures = Standard;
    cpu.ExtendedFeatures = Extended;
    cpu.HighestStandardLeaf = flags.HighestStandardLeaf;
    cpu.StandardFeaturesEcx = flags.Ecx;
    cpu.StructuredExtendedFeatures = flags.Leaf7Ebx;
    return Take(AppendFeatureFlagLines(nullptr, cpu));
}

// What follows the table's 32 rows, from its empty line on: the empty text,
// or the block.
std::string AfterTheTable(const std::string& text) {
    // The search starts at 4 to step over the empty line that opens the table. Its rows hold no
    // empty line, so the next one found belongs to the block. It is kept in the result because
    // Split expects it.
    const std::size_t block = text.find("\r\n\r\n", 4);
    return block == std::string::npos ? "" : text.substr(block);
}

// 26 bytes, 5 more than StandardTitle for "(ECX)", so 13 blanks instead of 18 bring the second
// title to byte 39.
const std::string EcxHeading = "[CPUID標準機能フラグ(ECX)]";
// 13 blanks: the second title at byte 39 like the table's.
const std::string EcxLeaf7Heading = EcxHeading + Blanks(13) + "[CPUID構造化拡張機能フラグ(EBX)]";

// Two separate rules are tried. The block appears if ECX, or an EBX from a leaf 7 that counts, is
// not zero. Within it, the leaf 7 column depends on the highest leaf alone: {0xB, 0x009CE3BD, 0}
// shows a column of zeros, while {6, 1, 1} shows ECX only.
TEST_F(FeatureFlagLines, TheLaterBlockWhereTheProcessorHasItsFlags) {
    static const struct {
        const char* Label;
        LaterFlags Flags;
        // Compared by address below, so a case has to point at EcxHeading or EcxLeaf7Heading
        // themselves and not at a copy.
        const std::string* Heading;  // null: no block
    } cases[] = {
        // a Pentium III: leaf 3 the highest, no ECX bit
        {"Pentium III", {3, 0, 0}, nullptr},
        // a Prescott: SSE3, MONITOR, DS-CPL, CNXT-ID, xTPR; no leaf 7
        {"Prescott", {5, 0x0000441D, 0}, &EcxHeading},
        // a Haswell: leaf 7 with BMI1, AVX2, BMI2 ...
        {"Haswell", {0xD, 0x7FFAFBBF, 0x000027AB}, &EcxLeaf7Heading},
        // a Nehalem names leaf 7 and leaves it zero: the column is there
        {"leaf 7 named, EBX 0", {0xB, 0x009CE3BD, 0}, &EcxLeaf7Heading},
        {"leaf 7 flags, ECX 0", {7, 0, 0x00000001}, &EcxLeaf7Heading},
        {"leaf 7 named, both 0", {7, 0, 0}, nullptr},
        // a leaf 7 the processor does not name is never shown
        {"leaf 6 the highest", {6, 0x00000001, 0x00000001}, &EcxHeading},
        {"leaf 6 the highest, ECX 0", {6, 0, 0x00000001}, nullptr},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Label);
        const std::string text = WithLaterFlags(row.Flags);
        // The table stands as without the block.
        const Table table = Split(text.substr(0, text.size() - AfterTheTable(text).size()));
        EXPECT_EQ(table.Heading, Intel);
        EXPECT_EQ(table.Rows.size(), 32u);

        const std::string block = AfterTheTable(text);
        if (row.Heading == nullptr) {
            EXPECT_EQ(block, "");
            // There is nothing to cut, and Split would throw on an empty text.
            continue;
        }
        const Table later = Split(block);
        EXPECT_EQ(later.Heading, *row.Heading);
        // find gives npos for the heading with ECX alone, which has no second title.
        EXPECT_EQ(row.Heading->find("[CPUID構造化"), row.Heading == &EcxHeading ? std::string::npos : 39u);
        ASSERT_EQ(later.Rows.size(), 32u);
        for (const std::string& line : later.Rows)
            EXPECT_EQ(line.size(), row.Heading == &EcxHeading ? 37u : 76u) << line;
    }
}

// Both columns whole against the names typed bit by bit, values and all.
TEST_F(FeatureFlagLines, TheLaterBlockRowsWithTheTypedNames) {
    using namespace test;
    static const struct {
        const char* Label;
        LaterFlags Flags;
        // For example, 0x0000441D sets bits 0, 2, 3, 4, 10 and 14, and the text has its '1' at
        // those places.
        const char* EcxValues;    // bit 0 first
        const char* Leaf7Values;  // null: the left column alone
    } cases[] = {
        {"Prescott", {5, 0x0000441D, 0}, "10111000001000100000000000000000", nullptr},
        {"Haswell",
         {0xD, 0x7FFAFBBF, 0x000027AB},
         "11111101110111110101111111111110",
         "11010101111001000000000000000000"},
        {"every bit",
         {7, 0xFFFFFFFF, 0xFFFFFFFF},
         "11111111111111111111111111111111",
         "11111111111111111111111111111111"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Label);
        const Table later = Split(AfterTheTable(WithLaterFlags(row.Flags)));
        EXPECT_EQ(later.Heading, row.Leaf7Values == nullptr ? ExpectedEcxHeading : ExpectedEcxLeaf7Heading);
        ASSERT_EQ(later.Rows.size(), 32u);
        for (int bit = 0; bit < 32; ++bit) {
            SCOPED_TRACE(bit);
            std::string expected = ExpectedFlagField(bit, ExpectedEcxNames[bit]) + row.EcxValues[bit];
            if (row.Leaf7Values != nullptr)
                expected += "  " + ExpectedFlagField(bit, ExpectedLeaf7Names[bit]) + row.Leaf7Values[bit];
            EXPECT_EQ(later.Rows[bit], expected);
        }
    }
}

// The names a reader looks for first, byte for byte where they stand, and
// every name within 28 bytes: at least four blanks end each name field.
TEST_F(FeatureFlagLines, TheLaterBlockNamesFitTheTableColumns) {
    // With each bit set, every row has to show a 1, undefined names included, which lets one fixed
    // text check all the values below.
    const std::string block = AfterTheTable(WithLaterFlags({7, 0xFFFFFFFF, 0xFFFFFFFF}));
    static const struct {
        int Bit;
        const char* Ecx;
        const char* Leaf7;
    } named[] = {
        {0, "ストリーミングSIMD拡張命令3", "FSGSBASE命令"},
        {3, "MONITOR/MWAIT命令", "BMI1命令"},
        {5, "仮想マシン拡張機能", "AVX2命令"},
        {9, "SSSE3命令", "拡張REP MOVSB/STOSB"},
        {16, "未定義", "AVX-512F命令"},
        {19, "SSE4.1命令", "ADX命令"},
        {20, "SSE4.2命令", "スーパーバイザアクセス防止"},
        {22, "MOVBE命令", "未定義"},
        {23, "POPCNT命令", "CLFLUSHOPT命令"},
        {25, "AES命令", "プロセッサトレース"},
        {28, "AVX命令", "AVX-512CD命令"},
        {29, "F16C命令", "SHA命令"},
        {31, "ハイパーバイザ上で動作", "AVX-512VL命令"},
    };
    const Table later = Split(block);
    ASSERT_EQ(later.Rows.size(), 32u);
    for (const auto& row : named) {
        SCOPED_TRACE(row.Bit);
        const std::string& line = later.Rows[row.Bit];
        EXPECT_EQ(Trimmed(line.substr(3, 32)), row.Ecx);
        // The same field as in the table's second column, bytes 42 to 73.
        EXPECT_EQ(Trimmed(line.substr(42, 32)), row.Leaf7);
    }
    for (const std::string& line : later.Rows) {
        SCOPED_TRACE(line);
        // The last four bytes of the first name field, 3 to 34; 70 to 73 are those of the second.
        // The 27 bytes of the SSE3 name at bit 0 leave five blanks.
        EXPECT_EQ(line.substr(31, 4), Blanks(4));
        EXPECT_EQ(line.substr(70, 4), Blanks(4));
        EXPECT_EQ(line.substr(35, 4), ":1  ");
    }
}

}  // namespace
}  // namespace velk
