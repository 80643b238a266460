// The Windows version line over version records of our choosing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/counting_heap.h"
#include "support/report_texts.h"
#include "support/version_records.h"
#include "text/memory.h"
#include "winenv/windows_version_line.h"
#include "winenv/windows_version_names.h"

namespace velk {
namespace {

using test::CountingHeap;
using test::Take;
using test::VersionRecord;

// For the name table only WinVer counts, not major and minor.
OsVersionCacheData Named(DWORD platform, std::uint16_t winVer, DWORD build, std::uint8_t xpCompatMode = 0) {
    // Major and minor stay 0 and the service pack is empty, so the record contradicts itself once
    // WinVer is set. It suits NameWindowsVersion, but not AppendWindowsVersionLine, which prints
    // major and minor.
    OsVersionCacheData os = VersionRecord(platform, 0, 0, build, "", xpCompatMode);
    // Set after the record is built, to replace what VersionRecord put there. This lets the table
    // use bounds such as 409, 489 and 0xFFFF directly.
    os.WinVer = winVer;
    return os;
}

// The platform is decided first, then the WinVer range, then the build. Within a range, single
// builds go before the limits: for 98, build 1351 is the Developer Release although it lies among
// the betas below 1998. Rows on both sides of a limit pin it down, as 1997, 1998 and 1999 do,
// which give three different names.
TEST(NameWindowsVersion, NamesEveryRowAndItsBoundaries) {
    // On platform 1, WinVer up to 409 is 95, 410 to 489 is 98 and 490 to 499 is Me. The
    // compatibility flag changes the name only for 95, and only when the build is not an OSR one:
    // 1111 with the flag stays "95 OSR2", while 1110 with it gets the XP mode name.
    static const struct {
        OsVersionCacheData Os;
        // Platform 1 past Me has an empty name, not null, and differs from the unknown text given
        // to platforms after NT. EXPECT_STREQ tells null from an empty string, so a change from
        // one to the other would show.
        const char* Name;
    } cases[] = {
        // Win32s, whatever else the record says
        {Named(0, 0, 0), "( + Win32s)"},
        {Named(0, 310, 65535, 1), "( + Win32s)"},
        // Windows 95: the OSR builds whatever the flag, then the flag, then the build
        {Named(1, 400, 1111), "95 OSR2"},
        {Named(1, 400, 1111, 1), "95 OSR2"},
        {Named(1, 400, 1212), "95 OSR2.1"},
        {Named(1, 400, 1213, 1), "95 OSR2.1"},
        {Named(1, 400, 1214, 1), "95 OSR2.1/2.5"},
        {Named(1, 400, 1110, 1), "95 (XP互換モード)"},
        {Named(1, 400, 950, 1), "95 (XP互換モード)"},
        {Named(1, 400, 100, 1), "95 (XP互換モード)"},
        {Named(1, 400, 949), "95β"},
        {Named(1, 400, 0), "95β"},
        {Named(1, 400, 950), "95"},
        {Named(1, 400, 1215), "95"},
        {Named(1, 0, 1111), "95 OSR2"},
        {Named(1, 409, 65535), "95"},
        // Windows 98: by the build alone
        {Named(1, 410, 1351), "98 Developer Release"},
        {Named(1, 410, 1350), "98β"},
        {Named(1, 410, 1352), "98β"},
        {Named(1, 410, 0), "98β"},
        {Named(1, 410, 1997), "98β"},
        {Named(1, 410, 1998), "98"},
        {Named(1, 410, 1998, 1), "98"},
        {Named(1, 410, 1999), "98 SEβ"},
        {Named(1, 489, 2221), "98 SEβ"},
        {Named(1, 410, 2222), "98 Second Edition"},
        {Named(1, 489, 65535, 1), "98 Second Edition"},
        // Windows Me
        {Named(1, 490, 2368), "Meβ1"},
        {Named(1, 490, 2410), "Meβ2 RC"},
        {Named(1, 490, 2419), "Meβ2"},
        {Named(1, 490, 2447), "Meβ2 Refresh"},
        {Named(1, 490, 2499), "Meβ3"},
        {Named(1, 490, 2513), "Me Postβ3"},
        {Named(1, 490, 2525), "Me RC0/1"},
        {Named(1, 499, 2535), "Me RC2"},
        {Named(1, 490, 2367), "Me Developer Release"},
        {Named(1, 490, 0, 1), "Me Developer Release"},
        {Named(1, 490, 2369), "Meβ"},
        {Named(1, 490, 2536), "Meβ"},
        {Named(1, 490, 2999), "Meβ"},
        {Named(1, 490, 3000), "Millennium Edition"},
        {Named(1, 499, 65535), "Millennium Edition"},
        // the Windows platform past Me
        {Named(1, 500, 2195), ""},
        {Named(1, 0xFFFF, 0), ""},
        // Windows 2000
        {Named(2, 500, 2031), "2000β3"},
        {Named(2, 500, 2128), "2000 RC2"},
        {Named(2, 500, 2030), "2000β"},
        {Named(2, 500, 2194), "2000β"},
        {Named(2, 500, 2195), "2000"},
        {Named(2, 500, 65535), "2000"},
        // Windows XP
        {Named(2, 501, 2296), "XPβ1"},
        {Named(2, 501, 2462), "XPβ2"},
        {Named(2, 501, 2505), "XP RC1"},
        {Named(2, 501, 0), "XPβ"},
        {Named(2, 501, 2599), "XPβ"},
        {Named(2, 501, 2600), "XP"},
        // the 5.2 systems
        {Named(2, 502, 3663), ".NET RC1"},
        {Named(2, 502, 3662), ".NET"},
        {Named(2, 502, 3790), ".NET"},
        // NT before and after 5.x; the flag means nothing on NT
        {Named(2, 0, 0), "NT"},
        {Named(2, 351, 1057), "NT"},
        {Named(2, 400, 1381, 1), "NT"},
        {Named(2, 499, 65535), "NT"},
        {Named(2, 503, 0), "NT or Longhorn"},
        {Named(2, 600, 6002), "NT or Longhorn"},
        {Named(2, 1000, 18362), "NT or Longhorn"},
        {Named(2, 0xFFFF, 0), "NT or Longhorn"},
        // platforms after NT
        {Named(3, 500, 2195), "(不明)"},
        {Named(3, 400, 950, 1), "(不明)"},
        {Named(0xFFFFFFFF, 0, 0), "(不明)"},
    };
    for (const auto& row : cases) {
        // The rows carry no label, so the trace spells out the four inputs that choose the name. A
        // failure can then be matched to its row.
        SCOPED_TRACE(testing::Message() << "platform " << row.Os.VersionInfo.dwPlatformId << ", WinVer "
                                        << row.Os.WinVer << ", build " << row.Os.VersionInfo.dwBuildNumber
                                        << ", XP mode " << int(row.Os.XpCompatMode));
        EXPECT_STREQ(NameWindowsVersion(row.Os), row.Name);
    }
}

// Version 5.2 is decided before anything else and gives " 2003" even for the zero record.
// Otherwise the suite bits for Datacenter and Enterprise go before the product type on servers and
// domain controllers. The mask 0x0082 holds both bits, 0x0080 and 0x0002, and must come out as
// Datacenter.
TEST(NameWindowsEdition, NamesByProductTypeSuiteAndVersion) {
    static const struct {
        // The version also picks the wording. The same server with suite bit 0x0002 is "Advanced"
        // at 500 and "Enterprise" at 601, and a plain server becomes "Standard" from 501 on. The
        // Home bit 0x0200 counts at 501 but not at 500 or 1000.
        std::uint16_t WinVer;
        std::uint8_t ProductType;
        std::uint16_t SuiteMask;
        // A named edition brings its own leading blank, so it can follow the version name
        // directly. An empty one adds nothing, not even a stray blank.
        const char* Edition;
    } cases[] = {
        // workstations
        {501, 1, 0x0200, " Home Edition"},
        {501, 1, 0x0000, " Professional"},
        {501, 1, 0x0100, " Professional"},
        {500, 1, 0x0200, " Professional"},
        {500, 1, 0x0000, " Professional"},
        {600, 1, 0x0000, " Workstation"},
        {1000, 1, 0x0200, " Workstation"},
        // servers: Datacenter before Enterprise before the product type
        {500, 3, 0x0000, " Server"},
        {500, 3, 0x0002, " Advanced Server"},
        {500, 3, 0x0080, " Datacenter Server"},
        {500, 3, 0x0082, " Datacenter Server"},
        {501, 3, 0x0000, " Standard Server"},
        {600, 3, 0x0000, " Standard Server"},
        {601, 3, 0x0002, " Enterprise Server"},
        {601, 3, 0x0082, " Datacenter Server"},
        // domain controllers name an edition only through the suite bits
        {500, 2, 0x0000, ""},
        {600, 2, 0x0200, ""},
        {500, 2, 0x0002, " Advanced Server"},
        {601, 2, 0x0002, " Enterprise Server"},
        {500, 2, 0x0080, " Datacenter Server"},
        // a failed query: the zero record
        {500, 0, 0x0000, ""},
        {601, 0, 0x0000, ""},
        // every 5.2 system
        {502, 3, 0x0000, " 2003"},
        {502, 3, 0x0002, " 2003"},
        {502, 3, 0x0082, " 2003"},
        {502, 2, 0x0000, " 2003"},
        {502, 1, 0x0000, " 2003"},
        {502, 0, 0x0000, " 2003"},
    };
    for (const auto& row : cases) {
        // The cast is needed because a std::uint8_t goes to a stream as a character: type 1 would
        // print as a control byte, not as a digit.
        SCOPED_TRACE(testing::Message() << "WinVer " << row.WinVer << ", type " << int(row.ProductType)
                                        << ", suite " << row.SuiteMask);
        const char* edition = NameWindowsEdition(row.WinVer, {row.ProductType, row.SuiteMask});
        EXPECT_STREQ(edition, row.Edition);
        // The bound is the length of the longest names, " Datacenter Server" and " Enterprise
        // Server": a blank, ten letters, a blank and six letters make 18, without the terminating
        // null. A longer edition fails here even when its row agrees with it.
        EXPECT_LE(std::strlen(edition), 18u);
    }
}

// Two line breaks leave an empty line before the version line when the text before it does not end
// in one. The closing blank means the version name needs none of its own. With an empty name it
// meets the blank before "ver.", which gives the two in a row.
const std::string Prefix = "\r\n\r\nOSバージョン :Microsoft Windows ";

// The line is built from the prefix, the name, the edition, the version, the service pack and the
// safe mode mark. The minor version is padded to two digits, so 4.0 prints as 4.00 and 5.1 as
// 5.01, while 4.10 stays as it is. The build is not padded: Win32s ends in a plain 0.
TEST(AppendWindowsVersionLine, WritesTheWholeLine) {
    // Product type 1 with no suite bits. It shows as Professional on XP and as Workstation on 6.0
    // and 10.0, and leaves no trace on NT 4.0 or on platform 1.
    const EditionFacts workstation = {1, 0};
    // Also given to NT 4.0, Win32s and the platform after NT. Those lines must name no edition,
    // although the same facts print " Server" on 2000.
    const EditionFacts server = {3, 0};
    static const struct {
        const char* Label;
        // Only platform 2 gets a blank between build and service pack, and it stays when the text
        // is empty. Elsewhere the text follows at once: 950 and "C" give "950C", and " A " brings
        // its own blanks.
        OsVersionCacheData Os;
        EditionFacts Edition;
        // Only 1 and 2 add a mark, which starts with its own blank. Values such as 3 or -1 leave
        // the line as 0 does, so an unexpected value cannot put a wrong mode in the report.
        int CleanBoot;
        // Holds only what follows the fixed prefix, which the comparison below puts in front. The
        // whole output is still compared, so doubled or missing blanks fail too.
        std::string Line;
    } cases[] = {
        {"NT 4.0: no edition, a blank before the service pack",
         VersionRecord(2, 4, 0, 1381, "Service Pack 6"), server, 0, "NT ver.4.00.1381 Service Pack 6"},
        {"NT 4.0 without a service pack keeps the blank", VersionRecord(2, 4, 0, 1381), workstation, 0,
         "NT ver.4.00.1381 "},
        {"NT 3.51", VersionRecord(2, 3, 51, 1057, "Service Pack 5"), workstation, 0,
         "NT ver.3.51.1057 Service Pack 5"},
        {"95 in XP's compatibility mode: no blank before the text", VersionRecord(1, 4, 0, 950, "C", 1),
         workstation, 0, "95 (XP互換モード) ver.4.00.950C"},
        {"98 Second Edition", VersionRecord(1, 4, 10, 2222, " A "), workstation, 0,
         "98 Second Edition ver.4.10.2222 A "},
        {"Me", VersionRecord(1, 4, 90, 3000, " "), workstation, 0, "Millennium Edition ver.4.90.3000 "},
        {"a Windows platform of 5.0: two blanks in a row", VersionRecord(1, 5, 0, 2195), workstation, 0,
         " ver.5.00.2195"},
        {"2000 Server", VersionRecord(2, 5, 0, 2195, "Service Pack 4"), server, 0,
         "2000 Server ver.5.00.2195 Service Pack 4"},
        {"2000 Advanced Server",
         VersionRecord(2, 5, 0, 2195, "Service Pack 4"),
         {3, 0x0002},
         0,
         "2000 Advanced Server ver.5.00.2195 Service Pack 4"},
        {"2000 Datacenter Server",
         VersionRecord(2, 5, 0, 2195),
         {3, 0x0082},
         0,
         "2000 Datacenter Server ver.5.00.2195 "},
        {"2000 as a domain controller",
         VersionRecord(2, 5, 0, 2195, "Service Pack 4"),
         {2, 0},
         0,
         "2000 ver.5.00.2195 Service Pack 4"},
        {"XP Home Edition",
         VersionRecord(2, 5, 1, 2600, "Service Pack 2"),
         {1, 0x0200},
         0,
         "XP Home Edition ver.5.01.2600 Service Pack 2"},
        {"XP Professional",
         VersionRecord(2, 5, 1, 2600, "Service Pack 3"),
         {1, 0x0100},
         0,
         "XP Professional ver.5.01.2600 Service Pack 3"},
        {"XP RC1", VersionRecord(2, 5, 1, 2505), workstation, 0, "XP RC1 Professional ver.5.01.2505 "},
        {"a 5.2 enterprise server",
         VersionRecord(2, 5, 2, 3790, "Service Pack 1"),
         {3, 0x0002},
         0,
         ".NET 2003 ver.5.02.3790 Service Pack 1"},
        {"6.0 workstation", VersionRecord(2, 6, 0, 6002, "Service Pack 2"), workstation, 0,
         "NT or Longhorn Workstation ver.6.00.6002 Service Pack 2"},
        {"10.0", VersionRecord(2, 10, 0, 18362), workstation, 0,
         "NT or Longhorn Workstation ver.10.00.18362 "},
        {"Win32s", VersionRecord(0, 3, 10, 0), server, 0, "( + Win32s) ver.3.10.0"},
        {"a platform after NT: no edition, no blank", VersionRecord(3, 5, 0, 2195, "X"), server, 0,
         "(不明) ver.5.00.2195X"},
        {"safe mode", VersionRecord(2, 5, 1, 2600, "Service Pack 3"), workstation, 1,
         "XP Professional ver.5.01.2600 Service Pack 3 (セーフモード)"},
        {"safe mode with networking", VersionRecord(1, 4, 10, 1998), workstation, 2,
         "98 ver.4.10.1998 (ネットワークサポートされたセーフモード)"},
        {"no mark for other values", VersionRecord(1, 4, 10, 1998), workstation, 3, "98 ver.4.10.1998"},
        {"no mark for a negative value", VersionRecord(1, 4, 10, 1998), workstation, -1, "98 ver.4.10.1998"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Label);
        EXPECT_EQ(Take(AppendWindowsVersionLine(nullptr, row.Os, row.Edition, row.CleanBoot)),
                  Prefix + row.Line);
    }
}

// The service pack text is the system's: a text with line breaks, a bell or
// a terminal's escape must not add a line or reach a console, and bytes of
// another code page (the euro sign of code page 1251, 0x88, a lead byte in
// 932) must not leave a lone lead byte. An ordinary text keeps its bytes.
TEST(AppendWindowsVersionLine, GuardsTheServicePackText) {
    static const struct {
        const char* Label;
        const char* ServicePack;
        const char* Line;
    } cases[] = {
        {"CR LF and a line of its own", "Service Pack 6\r\nOSバージョン :x",
         "NT ver.4.00.1381 Service Pack 6??OSバージョン :x"},
        {"a bell and an escape sequence", "SP\a\x1b[2J", "NT ver.4.00.1381 SP??[2J"},
        {"the euro sign of code page 1251 at the end", "Service Pack 1 \x88",
         "NT ver.4.00.1381 Service Pack 1 ?"},
        {"an ordinary text", "Service Pack 6a", "NT ver.4.00.1381 Service Pack 6a"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Label);
        // NT 4.0 without safe mode puts the service pack text at the very end, with no edition
        // before it and no mark after it. The lone 0x88 is thus tested where no byte follows that
        // it could pair with.
        const std::string text =
            Take(AppendWindowsVersionLine(nullptr, VersionRecord(2, 4, 0, 1381, row.ServicePack), {1, 0}, 0));
        EXPECT_EQ(text, Prefix + row.Line);
    }
}

// Each round lets one allocation fail and expects the line without that piece but with all the
// later ones. A failure must therefore neither stop the appending nor lose the text gathered so
// far.
TEST(AppendWindowsVersionLine, AFailedAllocationDropsOnePieceAndLeaksNothing) {
    // XP Home in safe mode is chosen because each of the five pieces then holds text. The edition,
    // the version and the blank after the build form a single piece, so they are lost together.
    const OsVersionCacheData os = VersionRecord(2, 5, 1, 2600, "Service Pack 3");
    // The service pack text is an outside text, a piece of its own.
    const std::vector<std::string> pieces = {Prefix, "XP", " Home Edition ver.5.01.2600 ", "Service Pack 3",
                                             " (セーフモード)"};
    // One round more than there are pieces: with k at 6 the failing allocation lies past the five
    // that are expected, and the line must come out whole.
    for (std::size_t k = 1; k <= pieces.size() + 1; ++k) {
        SCOPED_TRACE(k);
        // A new heap for each round starts the count again, so k means the kth allocation of this
        // one call. FailOnly has to be set before the line is built.
        CountingHeap heap;
        heap.FailOnly(static_cast<unsigned>(k));
        // The text starts empty, so each piece is one allocation.
        const std::string line = Take(AppendWindowsVersionLine(nullptr, os, {1, 0x0200}, 1));
        std::string expected;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            // k counts from 1 and i from 0, hence the i + 1. With k at 2 only "XP" is left out:
            // the prefix is followed directly by " Home Edition ver.5.01.2600 ", the service pack
            // and the mark.
            if (i + 1 != k) expected += pieces[i];
        }
        EXPECT_EQ(line, expected);
        // Checked after Take, when the finished text must have been given back as well. A block
        // still held here would be one that the failed append or the joining of pieces left
        // behind.
        EXPECT_EQ(heap.Outstanding(), 0);
    }
}

}  // namespace
}  // namespace velk
