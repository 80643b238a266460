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

// At two bytes per Japanese character this title takes 21 bytes: 6 for "[CPUID", 14 for the seven
// characters and 1 for the bracket. The 18 blanks added in the two-column headings bring the
// second title to byte 39, where the extended column starts.
const std::string StandardTitle = "[CPUID標準機能フラグ]";

// Bits 0, 4, 11 and 31 of the standard flags; 1, 10 and 30 of the extended.
constexpr std::uint32_t Standard = 0x80000811;
constexpr std::uint32_t Extended = 0x40000402;
// Indexed by bit number, so bit 0 stands leftmost, the reverse of the hexadecimal constant: the
// last '1' is the top bit of 0x80000811. A change to the constant needs the same change here.
const char StandardValues[] = "10001000000100000000000000000001";
// No bit is set in both constants, so a row that took its value from the wrong register would fail
// at each of the seven set bits.
const char ExtendedValues[] = "01000000001000000000000000000010";

struct Table {
    std::string Heading;  // the line after the empty one
    std::vector<std::string> Rows;
};

// Cuts the text at its line ends, each of which opens a line and does not close one. The text must
// hold at least the four bytes of the two leading line ends, as substr throws when it starts past
// the end.
Table Split(const std::string& text) {
    Table table;
    EXPECT_EQ(text.rfind("\r\n\r\n", 0), 0u);
    // The second line end, at byte 2, is the one that opens the heading.
    std::size_t start = 2;
    while (start != std::string::npos) {
        const std::size_t end = text.find("\r\n", start + 2);
        // For "\r\n\r\nH\r\nA" the first turn finds the next line end at 5 and takes 5 - 2 - 2 = 1
        // byte, "H"; the second finds none, and a count of npos takes the rest, "A". A line end
        // closing the text would add an empty row, so the checks for 32 rows also refuse that.
        const std::string line = text.substr(start + 2, end == std::string::npos ? end : end - start - 2);
        if (table.Heading.empty()) {
            table.Heading = line;
        } else {
            table.Rows.push_back(line);
        }
        start = end;
    }
    return table;
}

// A field of blanks alone gives an empty text: find_last_not_of then returns npos, and adding 1
// wraps it to 0.
std::string Trimmed(const std::string& field) { return field.substr(0, field.find_last_not_of(' ') + 1); }

std::string Table2(std::uint8_t vendorClass, std::uint32_t highestExtendedLeaf) {
    static CpuidSnapshot cpu;
    // The snapshot is static and serves every call, so it is cleared before the fields are set;
    // otherwise other fields could carry over from one case to the next.
    ClearCpuidSnapshot(cpu);
    cpu.VendorClass = vendorClass;
    cpu.HighestExtendedLeaf = highestExtendedLeaf;
    cpu.StandardFeatures = Standard;
    cpu.ExtendedFeatures = Extended;
    return Take(AppendFeatureFlagLines(nullptr, cpu));
}

class FeatureFlagLines : public testing::Test {};

// 0x80000001 is the highest value that still gives one column; the two-column cases start at
// 0x80000002. The vendor class makes no difference here, not even for AMD and Cyrix, which have
// extended names of their own.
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
        // An ASSERT, since the loop below indexes Rows by bit and would read past the end of a
        // shorter table.
        ASSERT_EQ(table.Rows.size(), 32u);
        // Bit number in two places, a hyphen, the name in 32 bytes, a colon
        // and the value; the extended flags are shown nowhere.
        for (int bit = 0; bit < 32; ++bit) {
            const std::string& line = table.Rows[bit];
            SCOPED_TRACE(line);
            // 3 bytes for number and hyphen, 32 for the name, 1 for the colon and 1 for the value
            // make 37. The fixed positions 35 and 36 below rest on this length.
            ASSERT_EQ(line.size(), 37u);
            EXPECT_EQ(line.substr(0, 3), (bit < 10 ? " " : "") + std::to_string(bit) + "-");
            EXPECT_EQ(line[35], ':');
            EXPECT_EQ(line[36], StandardValues[bit]);
        }
    }
}

TEST_F(FeatureFlagLines, SingleColumnRowsByteForByte) {
    const std::string text = Table2(VendorAmd, 0);
    const std::string start =
        "\r\n\r\n[CPUID標準機能フラグ]"
        "\r\n 0-オンチップ浮動小数点ユニット" +
        Blanks(4) + ":1\r\n 1-仮想モード拡張" + Blanks(18) + ":0\r\n";
    // The expected start runs on to the line end after row 1, so stray bytes behind that row's
    // value would show as well.
    EXPECT_EQ(text.substr(0, start.size()), start);
    EXPECT_NE(text.find("\r\n11-高速システムコール" + Blanks(14) + ":1\r\n12-"), std::string::npos);
    // The last two rows, each 37 bytes and its leading line end: 2 * 39 = 78. The comparison
    // reaches the very end of the text, so nothing may follow the last value.
    EXPECT_EQ(text.substr(text.size() - 78),
              "\r\n30-未定義" + Blanks(26) + ":0\r\n31-未定義" + Blanks(26) + ":1");
}

// 18 blanks between the titles.
const std::string Cyrix = StandardTitle + Blanks(18) + "[CPUID拡張機能フラグ(Cyrix)]";
// Objects of one file are initialised in the order of their definitions, so StandardTitle has to
// stay defined above the headings built from it.
const std::string Amd = StandardTitle + Blanks(18) + "[CPUID拡張機能フラグ(AMD)]";
const std::string Intel = StandardTitle + Blanks(18) + "[CPUID拡張機能フラグ(Intel)]";
const std::string Other = StandardTitle + Blanks(18) + "[CPUID拡張機能フラグ]";

// AMD and both Cyrix classes have names of their own, Intel shows the sampled bits as undefined,
// and the remaining classes get "Unknown" under a title without a vendor. The leaf only decides
// that there are two columns: the two Cyrix cases differ in it and expect the same names.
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
    // In the same order as the Names lists above, which are matched by position. Bits 10, 11 and
    // 24 are among those where the AMD and Cyrix names differ.
    const int namedBits[] = {0, 10, 11, 23, 24, 31};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Label);
        const Table table = Split(Table2(row.VendorClass, row.HighestExtendedLeaf));
        EXPECT_EQ(table.Heading, row.Heading);
        ASSERT_EQ(table.Rows.size(), 32u);
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(namedBits[i]);
            // The extended column starts at 39 and its number and hyphen take 3 bytes, so the name
            // fills bytes 42 to 73.
            EXPECT_EQ(Trimmed(table.Rows[namedBits[i]].substr(42, 32)), row.Names[i]);
        }
        // The extended column starts at byte 39, under the second title,
        // whatever the names; every row carries both values.
        EXPECT_EQ(row.Heading.find("[CPUID拡張"), 39u);
        for (int bit = 0; bit < 32; ++bit) {
            const std::string& line = table.Rows[bit];
            SCOPED_TRACE(line);
            ASSERT_EQ(line.size(), 76u);
            // Six bytes across the seam of the columns: colon, standard value, two blanks and the
            // bit number again. For bit 4 that is ":1   4". The colon has to be a std::string, as
            // adding a char to a literal would move a pointer.
            EXPECT_EQ(line.substr(35, 6), std::string(":") + StandardValues[bit] + "  " + line.substr(0, 2));
            EXPECT_EQ(line[41], '-');
            // A name starts right after the hyphen, so a blank here would mean an empty or shifted
            // one.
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
    // Bit 10 is set only in the extended flags, so this row shows 0 on the left and 1 on the
    // right; the row of bit 11 below shows the opposite.
    EXPECT_NE(amd.find("\r\n10-未定義" + Blanks(26) + ":0  10-未定義" + Blanks(26) + ":1\r\n"),
              std::string::npos);
    EXPECT_NE(amd.find("\r\n11-高速システムコール" + Blanks(14) + ":1  11-高速システムコール" + Blanks(14) +
                       ":0\r\n"),
              std::string::npos);

    const std::string cyrix = Table2(VendorCyrix, 0x80000002);
    // Cyrix has the fast system call at extended bit 10 and AMD at bit 11, so these two rows
    // exchange their right-hand names against the AMD ones above.
    EXPECT_NE(cyrix.find("\r\n10-未定義" + Blanks(26) + ":0  10-高速システムコール" + Blanks(14) + ":1\r\n"),
              std::string::npos);
    EXPECT_NE(cyrix.find("\r\n11-高速システムコール" + Blanks(14) + ":1  11-未定義" + Blanks(26) + ":0\r\n"),
              std::string::npos);

    const std::string centaur = Table2(VendorCentaur, 0x80000005);
    // With two columns the last row alone takes 78 bytes: its line end and 76 bytes of text.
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
            // The expected field supplies all that stands before the value, and the value is one
            // character added behind it. For AMD, bit 10 gives the standard field with 0, two
            // blanks, then the extended field with 1.
            std::string expected = ExpectedFlagField(bit, ExpectedStandardNames[bit]) + StandardValues[bit];
            if (row.Names != nullptr)
                expected += "  " + ExpectedFlagField(bit, row.Names[bit]) + ExtendedValues[bit];
            EXPECT_EQ(table.Rows[bit], expected);
        }
    }
}

}  // namespace
}  // namespace velk
