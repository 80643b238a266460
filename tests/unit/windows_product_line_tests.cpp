// The product line after the Windows version line, over version records and
// registry values of our choosing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/counting_heap.h"
#include "support/report_texts.h"
#include "support/version_records.h"
#include "winenv/windows_product_line.h"

namespace velk {
namespace {

using test::Take;
using test::VersionRecord;

// The line break comes first, so the product line starts on a new line after whatever text it is
// appended to. The bytes count here: three two-byte characters and seven blanks make the 13 before
// the colon.
const std::string Label = "\r\n製品名       :";

// Each row pairs a version record with registry values, since the line depends on both. The record
// decides whether there is a line at all. The registry gives the name, and the build turns a
// leading "Windows 10" into "Windows 11" from 22000 on. A server name keeps its number whatever
// the build, as the row with build 26100 shows.
TEST(AppendWindowsProductLine, NamesTheSystemAsTheRegistryDoes) {
    static const struct {
        const char* Label;
        // The record's build is only the fallback. In the row told 6.2 it is 9200, but the
        // registered 22631 wins and the name becomes 11. With no registered build, or with
        // "22621x", the record's 22621 is used instead.
        OsVersionCacheData Os;
        // The display version is tried before the release ID, and an empty string counts as
        // missing, like null: "" and "2004" give "Windows 10 Home 2004". When neither holds text,
        // the name ends the line with no blank after it.
        WindowsProductFacts Facts;  // name, display version, release ID, build
        const char* Line;           // after the label; null: no line
    } cases[] = {
        {"Vista",
         VersionRecord(2, 6, 0, 6002),
         {"Windows Vista (TM) Business", nullptr, nullptr, "6002"},
         "Windows Vista (TM) Business"},
        {"7",
         VersionRecord(2, 6, 1, 7601),
         {"Windows 7 Professional", nullptr, nullptr, "7601"},
         "Windows 7 Professional"},
        {"8.1 told 6.2",
         VersionRecord(2, 6, 2, 9200),
         {"Windows 8.1 Pro", nullptr, "", "9600"},
         "Windows 8.1 Pro"},
        {"10 with ReleaseId",
         VersionRecord(2, 10, 0, 18363),
         {"Windows 10 Pro", nullptr, "1909", "18363"},
         "Windows 10 Pro 1909"},
        {"10 with DisplayVersion before ReleaseId",
         VersionRecord(2, 10, 0, 19045),
         {"Windows 10 Pro", "22H2", "2009", "19045"},
         "Windows 10 Pro 22H2"},
        {"an empty DisplayVersion: the ReleaseId",
         VersionRecord(2, 10, 0, 19041),
         {"Windows 10 Home", "", "2004", "19041"},
         "Windows 10 Home 2004"},
        {"11, build 22000",
         VersionRecord(2, 10, 0, 22000),
         {"Windows 10 Pro", "21H2", "2009", "22000"},
         "Windows 11 Pro 21H2"},
        {"11, build 22631",
         VersionRecord(2, 10, 0, 22631),
         {"Windows 10 Enterprise", "23H2", "2009", "22631"},
         "Windows 11 Enterprise 23H2"},
        {"build 21999 stays 10",
         VersionRecord(2, 10, 0, 21999),
         {"Windows 10 Pro", nullptr, nullptr, "21999"},
         "Windows 10 Pro"},
        // GetVersionEx tells a program without a manifest 6.2.9200; the
        // registry's build still names 11
        {"11 told 6.2",
         VersionRecord(2, 6, 2, 9200),
         {"Windows 10 Pro", "23H2", nullptr, "22631"},
         "Windows 11 Pro 23H2"},
        {"no registered build: the record's",
         VersionRecord(2, 10, 0, 22621),
         {"Windows 10 Pro", "22H2", nullptr, nullptr},
         "Windows 11 Pro 22H2"},
        {"a registered build that is no number: the record's",
         VersionRecord(2, 10, 0, 22621),
         {"Windows 10 Pro", nullptr, nullptr, "22621x"},
         "Windows 11 Pro"},
        {"a name alone, 11",
         VersionRecord(2, 10, 0, 26100),
         {"Windows 10", nullptr, nullptr, "26100"},
         "Windows 11"},
        {"Windows 100 is no 10",
         VersionRecord(2, 10, 0, 26100),
         {"Windows 100", nullptr, nullptr, "26100"},
         "Windows 100"},
        {"a server",
         VersionRecord(2, 10, 0, 20348),
         {"Windows Server 2022 Standard", "21H2", "2009", "20348"},
         "Windows Server 2022 Standard 21H2"},
        {"a server after 22000",
         VersionRecord(2, 10, 0, 26100),
         {"Windows Server 2025 Datacenter", "24H2", nullptr, "26100"},
         "Windows Server 2025 Datacenter 24H2"},
        {"no ProductName", VersionRecord(2, 10, 0, 19045), {nullptr, "22H2", "2009", "19045"}, nullptr},
        {"an empty ProductName", VersionRecord(2, 10, 0, 19045), {"", "22H2", "2009", "19045"}, nullptr},
        {"hostile: CR LF and control bytes",
         VersionRecord(2, 10, 0, 22631),
         {"Windows 10 Pro\r\nCPUID        :0000h\x1b[2J", "23H2\r\n\x7f", nullptr, "22631"},
         "Windows 11 Pro??CPUID        :0000h?[2J 23H2???"},
        {"hostile: a lone lead byte at the end",
         VersionRecord(2, 6, 1, 7601),
         {"Windows 7 \x83", "\x88", nullptr, nullptr},
         "Windows 7 ? ?"},
        {"Japanese kept",
         VersionRecord(2, 6, 1, 7601),
         {"Windows 7 \x83\x76\x83\x8D", nullptr, nullptr, nullptr},
         "Windows 7 \x83\x76\x83\x8D"},
        // the systems the version line names get no line, whatever the registry says
        {"5.2",
         VersionRecord(2, 5, 2, 3790),
         {"Microsoft Windows Server 2003", nullptr, nullptr, "3790"},
         nullptr},
        {"XP", VersionRecord(2, 5, 1, 2600), {"Microsoft Windows XP", nullptr, nullptr, "2600"}, nullptr},
        {"NT 4.0", VersionRecord(2, 4, 0, 1381), {"Microsoft Windows NT", nullptr, nullptr, "1381"}, nullptr},
        {"Me", VersionRecord(1, 4, 90, 3000), {"Microsoft Windows ME", nullptr, nullptr, nullptr}, nullptr},
        {"95", VersionRecord(1, 4, 0, 950), {"Microsoft Windows 95", nullptr, nullptr, nullptr}, nullptr},
        {"platform 1 with a version of 6.0",
         VersionRecord(1, 6, 0, 6000),
         {"Windows Vista", nullptr, nullptr, nullptr},
         nullptr},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Label);
        // The expected value comes from the record alone. The rows without a ProductName therefore
        // expect true here and still an empty line below: the function tells whether the system
        // qualifies, not whether text will follow. The platform test matters for the row with
        // platform 1 and version 6.0.
        EXPECT_EQ(HasWindowsProductLine(row.Os),
                  row.Os.VersionInfo.dwPlatformId == 2 && row.Os.WinVer >= 600);
        const std::string line = Take(AppendWindowsProductLine(nullptr, row.Os, row.Facts));
        // Label here is the constant above, not the row's member, which needs row. in front. A row
        // with a null Line expects an empty text, so not even the label or its line break may be
        // written.
        EXPECT_EQ(line, row.Line != nullptr ? Label + row.Line : "");
    }
}

// Only a name that 11 may stand behind needs the registry's build.
TEST(ProductLineReadsBuild, ForANameThatBeginsWithWindows10) {
    // The match is case-sensitive and must end at a word's end. "Windows 100" shares its first ten
    // characters with "Windows 10", so comparing the beginning alone would wrongly accept it.
    static const struct {
        const char* Name;
        bool Reads;
    } cases[] = {
        {"Windows 10 Pro", true},
        {"Windows 10", true},
        {"Windows 100", false},
        {"Windows 7 Professional", false},
        {"Windows Server 2022", false},
        {"windows 10 pro", false},
        {"", false},
        {nullptr, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Name != nullptr ? row.Name : "null");
        // A null or empty name gives false, so a ProductName that could not be read may be passed
        // straight in.
        EXPECT_EQ(ProductLineReadsBuild(row.Name), row.Reads);
    }
}

// The label as the other labels: 13 bytes of code page 932 and a colon.
TEST(AppendWindowsProductLine, TheLabelIsPaddedTo13Bytes) {
    // This fails if the literal is compiled in another encoding: in UTF-8 the three characters
    // take nine bytes, and the size would be 19 instead of 16. Being an ASSERT, it also ends the
    // test before the bytes are compared.
    ASSERT_EQ(Label.size(), 2u + 13u + 1u);
    EXPECT_EQ(Label.substr(2, 6), "\x90\xbb\x95\x69\x96\xbc");  // 製品名
}

}  // namespace
}  // namespace velk
