// Real processors: every dump of tests/fixtures/cpuid-dumps replayed through
// the processor section, its name checked against the name our tables give
// that processor, worked out by hand from the dump's vendor, signature,
// feature bits, brand index and leaf-2 descriptors, or, where the brand
// string names it, against that string decoded by hand from the dump's
// leaves 0x80000002 to 0x80000004.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "replay/cpuid_dump.h"
#include "replay/processor_replay.h"
#include "report/environment_report.h"
#include "support/corpus_dumps.h"
#include "support/expected_cache_lines.h"
#include "support/expected_flag_names.h"
#include "support/report_texts.h"

namespace velk::test {
namespace {

// Replays recorded CPUID dumps into report text and compares it with two hand-filled tables, one
// for the processor name on the first line and one for the cache, TLB and flag sections after it.
// Both tables are keyed by the dump's file name. The fixture finds the folder through an
// environment variable and lists its text files, and each table test then loads a row's dump,
// replays it into one string and cuts that string at CRLFs and known headings. The last two tests
// compare the tables with the folder, so a dump added without its rows fails; folder and tables
// must change together.
struct CorpusName {
    // File name inside the corpus folder, extension and inner blanks included. It is appended to
    // the folder path to open the dump and also looked up in the folder listing, where upper and
    // lower case count.
    const char* Dump;
    // Expected text after the processor label, compared to the last character, so blanks at the
    // end matter. It is a std::string because some rows are joined at start-up with runs of
    // blanks.
    std::string Name;
};

// clang-format off
const CorpusName CorpusNames[] = {
    // AuthenticAMD: the tables below 0x510, the brand string from there on
    {"AuthenticAMD0000500_K5_CPUID.txt",              "AMD-K5"},
    {"AuthenticAMD0000524_K5_CPUID.txt",              "AMD-K5(tm) Processor"},
    {"AuthenticAMD0000562_K6_CPUID.txt",              "AMD-K6tm w/ multimedia extensions"},
    {"AuthenticAMD0000580_K6_Chomper_CPUID.txt",      "AMD-K6(tm) 3D processor"},
    {"AuthenticAMD00005A2_GeodeLX_CPUID.txt",         "Geode(TM) Integrated Processor by AMD PCS"},
    {"AuthenticAMD00005D0_K63Plus_CPUID.txt",         "AMD-K6(tm)-III Processor"},
    {"AuthenticAMD0000612_K7_Argon_CPUID.txt",        "AMD-K7(tm) Processor"},
    // the processor's brand string holds a DEL byte, shown as '?' like
    // every control byte, before a '?' of its own
    {"AuthenticAMD0000662_K7_Palomino_CPUID.txt",     "Athlon XP (Palomin??00+"},
    {"AuthenticAMD0000F4A_K8_Clawhammer_CPUID.txt",   "AMD Athlon(tm) 64 Processor 2800+"},
    {"AuthenticAMD0010FF0_K8_Palermo_CPUID.txt",      "AMD Sempron(tm) Processor 3000+"},
    {"AuthenticAMD0100F42_K10_Deneb_CPUID.txt",       "AMD Phenom(tm) II X4 940 Processor"},
    {"AuthenticAMD0600F12_K15_Zambezi8C_CPUID.txt",   "AMD FX(tm)-8150 Eight-Core Processor" + Blanks(11)},
    {"AuthenticAMD0800F82_K17_ZenP_CPUID.txt",        "AMD Ryzen 7 2700X Eight-Core Processor" + Blanks(9)},
    {"AuthenticAMD0A60F12_K19_Raphael_04_CPUID.txt",  "AMD Ryzen 9 7950X 16-Core Processor" + Blanks(12)},
    {"AuthenticAMD0B40F40_K20_GraniteRidge_02_CPUID.txt", "AMD Ryzen 9 9950X 16-Core Processor" + Blanks(12)},
    // CentaurHauls: the tables for the WinChips, the brand string for VIA's
    // family 6 and for what the tables call "不明"
    {"CentaurHauls0000541_WinChipC6_CPUID.txt",       "WinChip C6(180/200/225/240)"},
    {"CentaurHauls0000587_WinChip2A_CPUID.txt",       "WinChip 2(180/200/225/240)"},
    {"CentaurHauls0000695_C5XL_Nehemiah_CPUID.txt",   "VIA Nehemiah"},
    {"CentaurHauls00006F2_CNA_Isaiah_CPUID.txt",      "VIA CNA processor 1800MHz "},  // 18 blanks skipped
    {"CentaurHauls00307B1_ZXE_CPUID.txt",             "ZHAOXIN KaiXian KX-U6780A@2.7GHz"},  // type-family byte 0x07
    // CyrixInstead: the brand string only with leaf 0x80000004
    {"CyrixInstead0000520_6x86_CPUID.txt",            "6x86/6x86L(PR90+/120+/133+/150+/166+/200+)"},
    {"CyrixInstead0000530_6x86_CPUID.txt",            "Cyrix 5x86/6x86"},
    {"CyrixInstead0000540_MediaGXm_CPUID.txt",        "Cyrix MediaGXtm MMXtm Enhanced"},
    {"CyrixInstead0000600_MII_CPUID.txt",             "Cyrix-M2(300GP/333GP/350GP/400GP)/6x86MX(PR166/200/233/266)"},
    {"CyrixInstead0000601_MII_CPUID.txt",             "Cyrix-M2(300GP/333GP/350GP/400GP)/6x86MX(PR166/200/233/266)"},
    // GenuineIntel: family 4 to 6 up to the Pentium III by the tables, family
    // 15 and the later family 6 by the brand string
    {"GenuineIntel0000480_486_CPUID.txt",             "Intel DX4"},
    {"GenuineIntel0000517_P5_CPUID.txt",              "Intel Pentium Processor(60/66)"},
    {"GenuineIntel0000525_P54C_CPUID.txt",            "Intel Pentium Processor(75/90/100/120/133/150/166/200)"},
    {"GenuineIntel0000532_P24T_CPUID.txt",            "Intel Pentium ODP for i486 (PODP5V83)"},  // signature 0x1532
    {"GenuineIntel0000543_P55C_CPUID.txt",            "Intel MMX Technology Pentium Processor(166/200)"},
    {"GenuineIntel0000590_Clanton_03_CPUID.txt",      "Intel Pentium Processor"},
    {"GenuineIntel0000617_P6_CPUID.txt",              "Intel Pentium Pro Processor(166/180/200)"},
    {"GenuineIntel0000633_P2_Klamath_CPUID.txt",      "Intel Pentium II Processor(233/266/300)"},
    {"GenuineIntel0000651_P2_Covington_CPUID.txt",    "Intel Celeron Processor(266/300) [SEPP]"},  // 0x40
    {"GenuineIntel0000653_P2_Deschutes_CPUID.txt",    "Intel Pentium II Xeon Processor(400/450)"},  // 0x44
    {"GenuineIntel0000660_P2_Mendocino_CPUID.txt",    "Intel Celeron Processor(300A/333/366/400/433) [SEPP]"},
    {"GenuineIntel0000673_P3_Katmai_CPUID.txt",       "Intel Pentium III/Pentium III Xeon Processor"},  // 0x43
    {"GenuineIntel0000673_P3_Tanner_CPUID.txt",       "Intel Pentium III Xeon Processor"},  // 0x44
    {"GenuineIntel0000683_P3_Coppermine_CPUID.txt",   "Intel Pentium III Processor"},  // brand index 2
    {"GenuineIntel0000695_PM_Banias_CPUID.txt",       "Intel(R) Celeron(R) M processor" + Blanks(9) + "1300MHz"},  // model 9
    {"GenuineIntel00006B1_P3_Tualatin_CPUID.txt",     "Intel Pentium III Processor"},  // brand index 4
    {"GenuineIntel00006F6_Conroe_CPUID.txt",          "Intel(R) Core(TM)2 CPU" + Blanks(9) + "X6800  @ 2.93GHz"},
    {"GenuineIntel0000F0A_P4_Willamette_CPUID.txt",   "Intel(R) Pentium(R) 4 CPU 1700MHz"},
    {"GenuineIntel0000F24_P4_Northwood_CPUID.txt",    "Intel(R) Pentium(R) 4 CPU 1.60GHz"},
    {"GenuineIntel0000F25_P4_GallatinDP_CPUID.txt",   "Intel(R) Xeon(TM) CPU 3.06GHz"},
    {"GenuineIntel0000F34_P4_Prescott_CPUID.txt",     "Intel(R) Pentium(R) 4 CPU 3.00GHz"},
    {"GenuineIntel0000F44_P4_Smithfield_CPUID.txt",   "Intel(R) Pentium(R) D CPU 2.80GHz"},
    // family field 6 with the extended model: the brand string, leading blanks skipped
    {"GenuineIntel00106A4_Bloomfield_CPUID.txt",      "Genuine Intel(R) CPU" + Blanks(13) + "000  @ 3.20GHz"},
    {"GenuineIntel00106C2_Diamondville_CPUID.txt",    "Intel(R) Atom(TM) CPU  230   @ 1.60GHz"},
    {"GenuineIntel0020652_Clarkdale_CPUID.txt",       "Intel(R) Core(TM) i5 CPU" + Blanks(9) + "650  @ 3.20GHz"},
    {"GenuineIntel00206A7_SandyBridge_CPUID.txt",     "Intel(R) Core(TM) i5-2400 CPU @ 3.10GHz"},
    {"GenuineIntel0030661_Cedarview_CPUID.txt",       "Intel(R) Atom(TM) CPU D2700   @ 2.13GHz"},
    {"GenuineIntel0050654_SkylakeX_CPUID.txt",        "Intel(R) Core(TM) i9-7900X CPU @ 3.30GHz"},
    {"GenuineIntel0090672_AlderLake_02_CPUID.txt",    "12th Gen Intel(R) Core(TM) i5-12400"},
    {"GenuineIntel00B0650_ArrowLakeU_03_CPUID.txt",   "Intel(R) Core(TM) Ultra 7 265U"},
    // other makers' vendor strings: their brand string, or the Intel rows
    // when they have none
    {"Genuine  RDC0000586_RDC_CPUID.txt",             "Intel MMX Technology Pentium Processor"},
    {"GenuineTMx860000543_Crusoe_CPUID.txt",          "Transmeta(tm) Crusoe(tm) Processor TM5800"},
    {"Geode by NSC0000540_Geode_GX1_CPUID.txt",       "Geode(TM) Integrated Processor by National Semi"},
    {"HygonGenuine0900F02_Hygon_CPUID.txt",           "Hygon C86 3185  8-core Processor" + Blanks(15)},
    {"RiseRiseRise0000504_mP6_CPUID.txt",             "Intel MMX Technology Pentium Processor"},
    {"SiS SiS SiS 0000505_SiS550_CPUID.txt",          "Intel MMX Technology Pentium Processor"},
    {"Virtual CPU 0000F4A_Snap835_CPUID.txt",         "Virtual CPU @ 2.20GHz"},
    {"Virtual CPU 001067F_Snap835_CPUID.txt",         "Virtual CPU @ 2.20GHz"},  // 26 blanks skipped
    {"Vortex86 SoC0000522_Vortex86DX_CPUID.txt",      "Intel Pentium Processor(75/90/100/120/133/150/166/200) with FPU bug"},
};
// clang-format on

// The flag table's layout and the second title of its heading.
enum FlagTable : std::uint8_t { SingleColumn, IntelColumns, AmdColumns, CyrixColumns, UnnamedColumns };

// Indexed by FlagTable, so the order must follow the enum: CyrixColumns is 3 and picks the Cyrix
// heading. Holding pointers means that only addresses are needed at start-up, and the strings are
// read when a test runs.
const std::string* const FlagHeadings[] = {
    &ExpectedSingleColumnHeading, &ExpectedIntelHeading,   &ExpectedAmdHeading,
    &ExpectedCyrixHeading,        &ExpectedUnnamedHeading,
};
// The extended names of each layout; none for the single column.
const char* const* const FlagExtendedNames[] = {
    nullptr, ExpectedIntelNames, ExpectedAmdNames, ExpectedCyrixNames, ExpectedUnnamedNames,
};

// The entry count is an eight-bit field, 0 to 255, so -1 can't be mistaken for a real count, not
// even for a count of zero.
constexpr int NoTlbBlock = -1;

// The dumps whose leaf 2 speaks Cyrix's descriptors: Cyrix's MediaGXm and
// National Semiconductor's Geode GX1 built on it (0x70 a TLB, 0x80 the
// first-level cache). Every other dump's leaf 2 is read by Intel's table.
const std::set<std::string> CyrixDescriptorDumps = {
    "CyrixInstead0000540_MediaGXm_CPUID.txt",
    "Geode by NSC0000540_Geode_GX1_CPUID.txt",
};

// The sections after the detail lines, worked out by hand from each dump:
// the cache list when leaf 0 names leaf 2 or another leaf describes a cache
// (the leaf-2 bytes that the tables name, the 41 rows' in their order, the
// later ones in ascending order; then the caches of the other leaves); the TLB block for the AMD class with
// leaf 0x80000005 (its data TLB entries, EBX bits 16-23); the flag table by the highest extended leaf and the
// vendor class, with the values of standard bit 23 (MMX) and, in two columns, extended bit 31 (3DNow!).
struct CorpusSection {
    const char* Dump;
    bool CacheList;
    std::vector<std::uint8_t> Descriptors;
    int DataTlbEntries;
    FlagTable Flags;
    char Mmx;
    char ThreeDNow;  // ' ' for a single column
    // After the descriptors' lines: the caches of leaf 4 (where leaf 2
    // holds 0xFF), of 0x8000001D, or of 0x80000005 and 0x80000006.
    std::vector<std::string> CacheLeafLines = {};
};

// The lines in the list's forms, from the sizes, ways and line sizes
// worked out by hand from each dump's registers.
std::string L1d(const char* size, unsigned ways, unsigned line) {
    return ExpectedDataCache(size, ways, line);
}
std::string L1i(const char* size, unsigned ways, unsigned line) {
    return ExpectedInstructionCache(size, ways, line);
}
std::string L2(const char* size, unsigned ways, unsigned line) {
    return ExpectedUnifiedCache(2, size, ways, line);
}
std::string L3(const char* size, unsigned ways, unsigned line) {
    return ExpectedUnifiedCache(3, size, ways, line);
}

// clang-format off
//   Dump                                               Cache  Descriptors                       TLB         Flags           MMX  3DNow!
const CorpusSection CorpusSections[] = {
    {"AuthenticAMD0000500_K5_CPUID.txt",                false, {},                               NoTlbBlock, SingleColumn,   '0', ' '},
    {"AuthenticAMD0000524_K5_CPUID.txt",                false, {},                               128,        AmdColumns,     '0', '0'},
    {"AuthenticAMD0000562_K6_CPUID.txt",                false, {},                               128,        AmdColumns,     '1', '0'},
    {"AuthenticAMD0000580_K6_Chomper_CPUID.txt",        false, {},                               128,        AmdColumns,     '1', '1'},
    {"AuthenticAMD00005A2_GeodeLX_CPUID.txt",           true,  {},                               16,         AmdColumns,     '1', '1',
     {L2("128KB", 4, 32)}},
    {"AuthenticAMD00005D0_K63Plus_CPUID.txt",           true,  {},                               128,        AmdColumns,     '1', '1',
     {L2("256KB", 4, 32)}},
    {"AuthenticAMD0000612_K7_Argon_CPUID.txt",          true,  {},                               24,         AmdColumns,     '1', '1',
     {L2("512KB", 2, 64)}},
    {"AuthenticAMD0000662_K7_Palomino_CPUID.txt",       true,  {},                               32,         AmdColumns,     '1', '1',
     {L2("256KB", 16, 64)}},
    {"AuthenticAMD0000F4A_K8_Clawhammer_CPUID.txt",     true,  {},                               32,         AmdColumns,     '1', '1',
     {L2("512KB", 16, 64)}},
    {"AuthenticAMD0010FF0_K8_Palermo_CPUID.txt",        true,  {},                               32,         AmdColumns,     '1', '1',
     {L2("128KB", 16, 64)}},
    // leaf 2 answers zeros: a set count of 0, the heading alone
    {"AuthenticAMD0100F42_K10_Deneb_CPUID.txt",         true,  {},                               48,         AmdColumns,     '1', '1',
     {L2("512KB", 16, 64), L3("6MB", 48, 64)}},
    {"AuthenticAMD0600F12_K15_Zambezi8C_CPUID.txt",     true,  {},                               32,         AmdColumns,     '1', '0',
     {L2("2MB", 16, 64), L3("8MB", 64, 64)}},
    {"AuthenticAMD0800F82_K17_ZenP_CPUID.txt",          true,  {},                               64,         AmdColumns,     '1', '0',
     {L2("512KB", 8, 64), L3("8MB", 16, 64)}},
    {"AuthenticAMD0A60F12_K19_Raphael_04_CPUID.txt",    true,  {},                               72,         AmdColumns,     '1', '0',
     {L2("1MB", 8, 64), L3("32MB", 16, 64)}},
    {"AuthenticAMD0B40F40_K20_GraniteRidge_02_CPUID.txt", true, {},                              96,         AmdColumns,     '1', '0',
     {L2("1MB", 16, 64), L3("32MB", 16, 64)}},
    // Centaur: leaf 0x80000005 but no TLB block; no extended names
    {"CentaurHauls0000541_WinChipC6_CPUID.txt",         false, {},                               NoTlbBlock, SingleColumn,   '1', ' '},
    {"CentaurHauls0000587_WinChip2A_CPUID.txt",         true,  {},                               NoTlbBlock, UnnamedColumns, '1', '1',
     {L1d("32KB", 4, 32), L1i("32KB", 2, 32)}},
    {"CentaurHauls0000695_C5XL_Nehemiah_CPUID.txt",     true,  {},                               NoTlbBlock, UnnamedColumns, '1', '0',
     {L1d("64KB", 4, 32), L1i("64KB", 4, 32), L2("64KB", 16, 32)}},
    {"CentaurHauls00006F2_CNA_Isaiah_CPUID.txt",        true,  {0x02, 0x04, 0x2C, 0x30, 0x7D, 0xB0, 0xB3}, NoTlbBlock, UnnamedColumns, '1', '0'},
    {"CentaurHauls00307B1_ZXE_CPUID.txt",               true,  {0x5A},                           NoTlbBlock, UnnamedColumns, '1', '0',
     // of 0x63 its 1 GB TLB only: its first is 0x5A's
     {ExpectedTlb("データTLB", "1G", 4, 4), L1d("32KB", 8, 64), L1i("32KB", 8, 64), L2("4MB", 16, 64)}},
    // Cyrix: the MediaGXm has the brand-string leaves
    {"CyrixInstead0000520_6x86_CPUID.txt",              false, {},                               NoTlbBlock, SingleColumn,   '0', ' '},
    {"CyrixInstead0000530_6x86_CPUID.txt",              false, {},                               NoTlbBlock, SingleColumn,   '0', ' '},
    {"CyrixInstead0000540_MediaGXm_CPUID.txt",          true,  {0x70, 0x80},                     NoTlbBlock, CyrixColumns,   '1', '0'},
    {"CyrixInstead0000600_MII_CPUID.txt",               false, {},                               NoTlbBlock, SingleColumn,   '1', ' '},
    {"CyrixInstead0000601_MII_CPUID.txt",               false, {},                               NoTlbBlock, SingleColumn,   '1', ' '},
    // GenuineIntel
    {"GenuineIntel0000480_486_CPUID.txt",               false, {},                               NoTlbBlock, SingleColumn,   '0', ' '},
    {"GenuineIntel0000517_P5_CPUID.txt",                false, {},                               NoTlbBlock, SingleColumn,   '0', ' '},
    {"GenuineIntel0000525_P54C_CPUID.txt",              false, {},                               NoTlbBlock, SingleColumn,   '0', ' '},
    {"GenuineIntel0000532_P24T_CPUID.txt",              false, {},                               NoTlbBlock, SingleColumn,   '0', ' '},
    {"GenuineIntel0000543_P55C_CPUID.txt",              false, {},                               NoTlbBlock, SingleColumn,   '1', ' '},
    {"GenuineIntel0000590_Clanton_03_CPUID.txt",        true,  {},                               NoTlbBlock, IntelColumns,   '0', '0'},
    {"GenuineIntel0000617_P6_CPUID.txt",                true,  {0x01, 0x02, 0x03, 0x04, 0x06, 0x0A, 0x42}, NoTlbBlock, SingleColumn, '0', ' '},
    {"GenuineIntel0000633_P2_Klamath_CPUID.txt",        true,  {0x01, 0x02, 0x03, 0x04, 0x08, 0x0C, 0x43}, NoTlbBlock, SingleColumn, '1', ' '},
    {"GenuineIntel0000651_P2_Covington_CPUID.txt",      true,  {0x01, 0x02, 0x03, 0x04, 0x08, 0x0C, 0x40}, NoTlbBlock, SingleColumn, '1', ' '},
    {"GenuineIntel0000653_P2_Deschutes_CPUID.txt",      true,  {0x01, 0x02, 0x03, 0x04, 0x08, 0x0C, 0x44}, NoTlbBlock, SingleColumn, '1', ' '},
    {"GenuineIntel0000660_P2_Mendocino_CPUID.txt",      true,  {0x01, 0x02, 0x03, 0x04, 0x08, 0x0C, 0x41}, NoTlbBlock, SingleColumn, '1', ' '},
    {"GenuineIntel0000673_P3_Katmai_CPUID.txt",         true,  {0x01, 0x02, 0x03, 0x04, 0x08, 0x0C, 0x43}, NoTlbBlock, SingleColumn, '1', ' '},
    {"GenuineIntel0000673_P3_Tanner_CPUID.txt",         true,  {0x01, 0x02, 0x03, 0x04, 0x08, 0x0C, 0x44}, NoTlbBlock, SingleColumn, '1', ' '},
    {"GenuineIntel0000683_P3_Coppermine_CPUID.txt",     true,  {0x01, 0x02, 0x03, 0x04, 0x08, 0x0C, 0x82}, NoTlbBlock, SingleColumn, '1', ' '},
    {"GenuineIntel0000695_PM_Banias_CPUID.txt",         true,  {0x02, 0x04, 0x2C, 0x30, 0x86, 0xB0, 0xB3}, NoTlbBlock, IntelColumns,   '1', '0'},
    {"GenuineIntel00006B1_P3_Tualatin_CPUID.txt",       true,  {0x01, 0x02, 0x03, 0x04, 0x08, 0x0C, 0x83}, NoTlbBlock, IntelColumns, '1', '0'},
    {"GenuineIntel00006F6_Conroe_CPUID.txt",            true,  {0x05, 0x2C, 0x30, 0x49, 0x56, 0x57, 0xB0, 0xB1, 0xB4}, NoTlbBlock, IntelColumns,   '1', '0'},
    {"GenuineIntel0000F0A_P4_Willamette_CPUID.txt",     true,  {0x40, 0x50, 0x5B, 0x66, 0x70, 0x7A}, NoTlbBlock, IntelColumns, '1', '0'},
    {"GenuineIntel0000F24_P4_Northwood_CPUID.txt",      true,  {0x40, 0x50, 0x5B, 0x66, 0x70, 0x7B}, NoTlbBlock, IntelColumns, '1', '0'},
    {"GenuineIntel0000F25_P4_GallatinDP_CPUID.txt",     true,  {0x23, 0x50, 0x5B, 0x66, 0x70, 0x7B}, NoTlbBlock, IntelColumns, '1', '0'},
    {"GenuineIntel0000F34_P4_Prescott_CPUID.txt",       true,  {0x40, 0x50, 0x5B, 0x70, 0x7C, 0x60}, NoTlbBlock, IntelColumns,   '1', '0'},
    {"GenuineIntel0000F44_P4_Smithfield_CPUID.txt",     true,  {0x40, 0x51, 0x5B, 0x70, 0x7C, 0x60}, NoTlbBlock, IntelColumns,   '1', '0'},
    {"GenuineIntel00106A4_Bloomfield_CPUID.txt",        true,  {0x03, 0x09, 0x21, 0x2C, 0x55, 0x5A, 0xB2, 0xCA, 0xE4}, NoTlbBlock, IntelColumns,   '1', '0'},
    {"GenuineIntel00106C2_Diamondville_CPUID.txt",      true,  {0x80, 0x0E, 0x30, 0x4F, 0x59, 0xBA, 0xC0}, NoTlbBlock, IntelColumns,   '1', '0'},
    {"GenuineIntel0020652_Clarkdale_CPUID.txt",         true,  {0x03, 0x09, 0x21, 0x2C, 0x55, 0x5A, 0xB2, 0xCA, 0xE3}, NoTlbBlock, IntelColumns,   '1', '0'},
    {"GenuineIntel00206A7_SandyBridge_CPUID.txt",       true,  {0x03, 0x5A, 0x76, 0xB0, 0xCA}, NoTlbBlock, IntelColumns,   '1', '0',
     {L1d("32KB", 8, 64), L1i("32KB", 8, 64), L2("256KB", 8, 64), L3("6MB", 12, 64)}},
    {"GenuineIntel0030661_Cedarview_CPUID.txt",         true,  {0x80, 0x0E, 0x30, 0x4F, 0x59, 0xBA, 0xC0}, NoTlbBlock, IntelColumns,   '1', '0'},
    {"GenuineIntel0050654_SkylakeX_CPUID.txt",          true,  {0x03, 0x63, 0x76, 0xB5, 0xC3}, NoTlbBlock, IntelColumns,   '1', '0',
     // the L3: 11 ways x 64 bytes x 20480 sets, 13.75 MB
     {L1d("32KB", 8, 64), L1i("32KB", 8, 64), L2("1MB", 16, 64), L3("14080KB", 11, 64)}},
    {"GenuineIntel0090672_AlderLake_02_CPUID.txt",      true,  {},                               NoTlbBlock, IntelColumns,   '1', '0',
     {L1d("48KB", 12, 64), L1i("32KB", 8, 64), L2("1280KB", 10, 64), L3("18MB", 9, 64)}},
    {"GenuineIntel00B0650_ArrowLakeU_03_CPUID.txt",     true,  {},                               NoTlbBlock, IntelColumns,   '1', '0',
     {L1d("48KB", 12, 64), L1i("64KB", 16, 64), L2("2MB", 16, 64), L3("12MB", 12, 64)}},
    // other vendor strings share the Intel class, Hygon's AMD layout included
    {"Genuine  RDC0000586_RDC_CPUID.txt",               false, {},                               NoTlbBlock, SingleColumn,   '1', ' '},
    {"GenuineTMx860000543_Crusoe_CPUID.txt",            true,  {},                               NoTlbBlock, IntelColumns,   '1', '0',
     {L1d("64KB", 16, 32), L1i("64KB", 8, 64), L2("512KB", 4, 128)}},
    {"Geode by NSC0000540_Geode_GX1_CPUID.txt",         true,  {0x70, 0x80},                     NoTlbBlock, IntelColumns,   '1', '0'},
    {"HygonGenuine0900F02_Hygon_CPUID.txt",             true,  {},                               NoTlbBlock, IntelColumns,   '1', '0',
     {L1d("32KB", 8, 64), L1i("64KB", 4, 64), L2("512KB", 8, 64), L3("8MB", 16, 64)}},
    {"RiseRiseRise0000504_mP6_CPUID.txt",               false, {},                               NoTlbBlock, SingleColumn,   '1', ' '},
    {"SiS SiS SiS 0000505_SiS550_CPUID.txt",            false, {},                               NoTlbBlock, SingleColumn,   '1', ' '},
    {"Virtual CPU 0000F4A_Snap835_CPUID.txt",           true,  {0x01, 0x03, 0x70, 0x80, 0x09, 0x0D}, NoTlbBlock, IntelColumns,   '1', '0'},
    {"Virtual CPU 001067F_Snap835_CPUID.txt",           true,  {0x01, 0x03, 0x70, 0x80, 0x09, 0x0D}, NoTlbBlock, IntelColumns,   '1', '0'},
    {"Vortex86 SoC0000522_Vortex86DX_CPUID.txt",        false, {},                               NoTlbBlock, SingleColumn,   '0', ' '},
};
// clang-format on

// The block that starts with `start` up to the next empty line or the end.
std::string BlockAt(const std::string& section, std::size_t start) {
    // `start` must point at the block's own leading CRLF CRLF. The search begins four characters
    // later to step over it; without that it would find `start` again and the block would come out
    // empty.
    const std::size_t end = section.find("\r\n\r\n", start + 4);
    // With no further empty line, npos is passed on as the count, which substr takes as "to the
    // end"; subtracting `start` from it would no longer mean that by intent. With start 100 and
    // end 250 the block is 150 characters, the closing empty line left out.
    return section.substr(start, end == std::string::npos ? end : end - start);
}

// Returns what follows each CRLF, and drops text before the first one. A block that opens with
// CRLF CRLF therefore gives an empty line at index 0 and its title at index 1: "\r\n\r\nT\r\na"
// becomes "", "T", "a".
std::vector<std::string> LinesOf(const std::string& block) {
    std::vector<std::string> lines;
    // `start` stands on a line break, not on a line's first character. A block with no CRLF gives
    // no lines, and the loop ends when the last line has found no break after it.
    for (std::size_t start = block.find("\r\n"); start != std::string::npos;) {
        // Searching from behind the current break is what moves the loop on; from `start` itself
        // it would find the same break for ever.
        const std::size_t end = block.find("\r\n", start + 2);
        // The 2 taken off is the break before the line. If the block ends in a CRLF, an empty last
        // line is added, so the line counts checked below notice a stray break at the end too.
        lines.push_back(block.substr(start + 2, end == std::string::npos ? end : end - start - 2));
        start = end;
    }
    return lines;
}

class ReplayCorpus : public testing::Test {
protected:
    void SetUp() override {
        // The corpus is part of the project: without it the test fails.
        const char* folder = std::getenv("VELK32_CPUID_DUMPS");
        ASSERT_NE(folder, nullptr) << "VELK32_CPUID_DUMPS names no folder of dumps";
        Folder = folder;
        Dumps = CorpusDumpNames(Folder);
        ASSERT_FALSE(Dumps.empty()) << "no CPUID dumps in \"" << Folder << "\" (VELK32_CPUID_DUMPS)";
    }
    std::string Folder;
    std::set<std::string> Dumps;
};

TEST_F(ReplayCorpus, EveryDumpIsNamedAsWorkedOutByHand) {
    // The loop goes over the table, so a dump that has no row goes unnoticed here;
    // EveryDumpHasAnExpectedName reports it.
    for (const CorpusName& row : CorpusNames) {
        // Adds the dump's name to failures raised in this pass, since the assertions below have
        // the same source line for all rows.
        SCOPED_TRACE(row.Dump);
        CpuidDump dump;
        std::string error;
        // ASSERT leaves the whole test, not just this pass: after a dump that can't be read, the
        // rows behind it are not checked in that run.
        ASSERT_TRUE(ReadCpuidDump(Folder + "/" + row.Dump, &dump, &error)) << error;
        const std::string section = ReplayProcessorSection(dump);
        // Only the first line is compared, label included, so the label must be the very start of
        // the section. With no CRLF at all, find gives npos and the whole text is taken.
        EXPECT_EQ(section.substr(0, section.find("\r\n")), ProcessorLabel + row.Name);
    }
}

TEST_F(ReplayCorpus, EveryDumpHasTheCacheTlbAndFlagSectionsTheTablesGive) {
    for (const CorpusSection& row : CorpusSections) {
        SCOPED_TRACE(row.Dump);
        CpuidDump dump;
        std::string error;
        ASSERT_TRUE(ReadCpuidDump(Folder + "/" + row.Dump, &dump, &error)) << error;
        const std::string section = ReplayProcessorSection(dump);

        const std::size_t cache = section.find("\r\n\r\nキャッシュ情報:");
        EXPECT_EQ(cache != std::string::npos, row.CacheList);
        if (cache != std::string::npos) {
            const DescriptorMeaning meaning = CyrixDescriptorDumps.count(row.Dump) != 0
                                                  ? DescriptorMeaning::Cyrix
                                                  : DescriptorMeaning::Intel;
            std::string expected = ExpectedCacheList(row.Descriptors, meaning);
            for (const std::string& line : row.CacheLeafLines) expected += line;
            EXPECT_EQ(BlockAt(section, cache), expected);
        }

        const std::size_t tlb = section.find("\r\n\r\n[TLB情報]");
        EXPECT_EQ(tlb != std::string::npos, row.DataTlbEntries != NoTlbBlock);
        if (tlb != std::string::npos) {
            const std::vector<std::string> rows = LinesOf(BlockAt(section, tlb));
            ASSERT_EQ(rows.size(), 10u);  // the empty line, the title and eight rows
            const std::string entries = " #エントリ    : " + std::to_string(row.DataTlbEntries);
            EXPECT_EQ(rows[4].substr(0, entries.size() + 1), entries + " ");
        }

        // The flag table: its heading, then 32 rows (the block after it is
        // checked below).
        const std::size_t flags = section.find("\r\n\r\n[CPUID標準機能フラグ]");
        ASSERT_NE(flags, std::string::npos);
        const std::vector<std::string> lines = LinesOf(BlockAt(section, flags));
        ASSERT_EQ(lines.size(), 34u);
        EXPECT_EQ(lines[1], *FlagHeadings[row.Flags]);
        // Every row's names against the typed names of its layout.
        const char* const* extended = FlagExtendedNames[row.Flags];
        for (int bit = 0; bit < ExpectedFlagBits; ++bit) {
            SCOPED_TRACE(bit);
            const std::string& line = lines[2 + bit];
            ASSERT_EQ(line.size(), extended == nullptr ? 37u : 76u);
            EXPECT_EQ(line.substr(0, 36), ExpectedFlagField(bit, ExpectedStandardNames[bit]));
            if (extended != nullptr) {
                EXPECT_EQ(line.substr(39, 36), ExpectedFlagField(bit, extended[bit]));
            }
        }
        EXPECT_EQ(lines[2 + 23][36], row.Mmx);
        if (row.Flags != SingleColumn) {
            EXPECT_EQ(lines[2 + 31][75], row.ThreeDNow);
        }
    }
}

// The dumps whose leaf 1 ECX sets a bit, or whose leaf 0 names leaf 7 and
// leaf 7's first line sets an EBX bit: the flag block after the table, its
// right column where leaf 0 names leaf 7. The registers typed from each
// dump's lines; every other dump ends with the table. (The Clanton lists a
// leaf 7 that its leaf 0 does not name: no block.)
enum LaterFlagColumns : std::uint8_t { EcxOnly, EcxAndLeaf7 };

struct CorpusFlagBlock {
    const char* Dump;
    LaterFlagColumns Columns;
    std::uint32_t Ecx;
    std::uint32_t Leaf7Ebx;
};

// clang-format off
//   Dump                                                 Columns      Leaf 1 ECX  Leaf 7 EBX
const CorpusFlagBlock CorpusFlagBlocks[] = {
    {"AuthenticAMD0100F42_K10_Deneb_CPUID.txt",           EcxOnly,     0x00802009, 0},  // leaf 5 the highest
    {"AuthenticAMD0600F12_K15_Zambezi8C_CPUID.txt",       EcxAndLeaf7, 0x1E98220B, 0x00000000},
    {"AuthenticAMD0800F82_K17_ZenP_CPUID.txt",            EcxAndLeaf7, 0x7ED8320B, 0x209C01A9},
    {"AuthenticAMD0A60F12_K19_Raphael_04_CPUID.txt",      EcxAndLeaf7, 0x7EF8320B, 0xF1BF97A9},
    {"AuthenticAMD0B40F40_K20_GraniteRidge_02_CPUID.txt", EcxAndLeaf7, 0x7ED8320B, 0xF1BF97AB},
    {"CentaurHauls00006F2_CNA_Isaiah_CPUID.txt",          EcxAndLeaf7, 0x00006389, 0x00000000},
    {"CentaurHauls00307B1_ZXE_CPUID.txt",                 EcxAndLeaf7, 0x7FDA63EB, 0x200C258B},
    {"GenuineIntel00006F6_Conroe_CPUID.txt",              EcxAndLeaf7, 0x0000E3BD, 0x00000000},
    {"GenuineIntel0000F25_P4_GallatinDP_CPUID.txt",       EcxOnly,     0x00004400, 0},
    {"GenuineIntel0000F34_P4_Prescott_CPUID.txt",         EcxOnly,     0x0000441D, 0},
    {"GenuineIntel0000F44_P4_Smithfield_CPUID.txt",       EcxOnly,     0x0000641D, 0},
    {"GenuineIntel00106A4_Bloomfield_CPUID.txt",          EcxAndLeaf7, 0x0098E3BD, 0x00000000},
    {"GenuineIntel00106C2_Diamondville_CPUID.txt",        EcxAndLeaf7, 0x0040E31D, 0x00000000},
    {"GenuineIntel0020652_Clarkdale_CPUID.txt",           EcxAndLeaf7, 0x0298E3FF, 0x00000000},
    {"GenuineIntel00206A7_SandyBridge_CPUID.txt",         EcxAndLeaf7, 0x1FBAE3FF, 0x00000000},
    {"GenuineIntel0030661_Cedarview_CPUID.txt",           EcxAndLeaf7, 0x0040E31D, 0x00000000},
    {"GenuineIntel0050654_SkylakeX_CPUID.txt",            EcxAndLeaf7, 0x7FFEFBBF, 0xD39FFFFB},
    {"GenuineIntel0090672_AlderLake_02_CPUID.txt",        EcxAndLeaf7, 0x7FFAFBBF, 0xF3BFA7EB},
    {"GenuineIntel00B0650_ArrowLakeU_03_CPUID.txt",       EcxAndLeaf7, 0x7FFAFBFF, 0x239C27EB},
    {"HygonGenuine0900F02_Hygon_CPUID.txt",               EcxAndLeaf7, 0x74D83209, 0x009C01A9},
    {"Virtual CPU 0000F4A_Snap835_CPUID.txt",             EcxAndLeaf7, 0x02880203, 0x00000000},
    {"Virtual CPU 001067F_Snap835_CPUID.txt",             EcxOnly,     0x02880203, 0},  // leaf 3 the highest
};
// clang-format on

char FlagValue(std::uint32_t flags, int bit) { return ((flags >> bit) & 1) != 0 ? '1' : '0'; }

// The block whole: the empty line, the heading and 32 rows of typed names
// with the dump's bits.
std::string ExpectedFlagBlock(const CorpusFlagBlock& row) {
    std::string block = "\r\n\r\n" + (row.Columns == EcxOnly ? ExpectedEcxHeading : ExpectedEcxLeaf7Heading);
    for (int bit = 0; bit < ExpectedFlagBits; ++bit) {
        block += "\r\n" + ExpectedFlagField(bit, ExpectedEcxNames[bit]) + FlagValue(row.Ecx, bit);
        if (row.Columns == EcxAndLeaf7)
            block += "  " + ExpectedFlagField(bit, ExpectedLeaf7Names[bit]) + FlagValue(row.Leaf7Ebx, bit);
    }
    return block;
}

TEST_F(ReplayCorpus, TheFlagBlockFollowsTheTableWhereTheDumpSetsItsFlags) {
    for (const std::string& name : Dumps) {
        SCOPED_TRACE(name);
        CpuidDump dump;
        std::string error;
        ASSERT_TRUE(ReadCpuidDump(Folder + "/" + name, &dump, &error)) << error;
        const std::string section = ReplayProcessorSection(dump);
        const std::size_t flags = section.find("\r\n\r\n[CPUID標準機能フラグ]");
        ASSERT_NE(flags, std::string::npos);
        // The table's empty line, heading and 32 rows; the block ends the section.
        const std::size_t after = flags + BlockAt(section, flags).size();

        const CorpusFlagBlock* expected = nullptr;
        for (const CorpusFlagBlock& row : CorpusFlagBlocks) {
            if (name == row.Dump) expected = &row;
        }
        EXPECT_EQ(section.substr(after), expected != nullptr ? ExpectedFlagBlock(*expected) : "");
    }
    for (const CorpusFlagBlock& row : CorpusFlagBlocks)
        EXPECT_EQ(Dumps.count(row.Dump), 1u) << row.Dump << " is not in the corpus";
}

// One real processor's TLB block whole, worked out from its leaf 0x80000005:
// EBX 0x02800140, ECX and EDX 0x20020220.
TEST_F(ReplayCorpus, TheK6TlbBlockWhole) {
    // The table test looks only at the data TLB entry count; this one fixes the wording, the order
    // and the padding of a complete block.
    CpuidDump dump;
    std::string error;
    ASSERT_TRUE(ReadCpuidDump(Folder + "/AuthenticAMD0000562_K6_CPUID.txt", &dump, &error)) << error;
    const std::string section = ReplayProcessorSection(dump);
    const std::size_t tlb = section.find("\r\n\r\n[TLB情報]");
    // BlockAt needs a real offset: with npos its start + 4 would wrap round to 3 and its substr
    // would throw.
    ASSERT_NE(tlb, std::string::npos);
    // EBX splits into bytes 02, 80, 01, 40: data associativity 02h, 128 data entries, instruction
    // associativity 01h, 64 instruction entries. 0x20020220 splits into 20, 02, 02, 20: 32KB,
    // associativity 02h, 2 lines per tag, 32-byte lines, the same for both caches. Each Blanks
    // count fills the left half up to 40 columns, a Japanese character counting as two: "
    // Associativity: 02h" is 19 wide and takes 21.
    EXPECT_EQ(BlockAt(section, tlb),
              "\r\n\r\n[TLB情報]"
              "\r\n <データTLB>" +
                  Blanks(28) +
                  "<命令TLB>"
                  "\r\n Associativity: 02h" +
                  Blanks(21) +
                  " Associativity: 01h"
                  "\r\n #エントリ    : 128" +
                  Blanks(21) +
                  " #エントリ    : 64"
                  "\r\n[L1データキャッシュ]" +
                  Blanks(20) +
                  "[L1命令キャッシュ]"
                  "\r\n サイズ       : 32KB" +
                  Blanks(20) +
                  " サイズ       : 32KB"
                  "\r\n Associativity: 02h" +
                  Blanks(21) +
                  " Associativity: 02h"
                  "\r\n Lines per Tag: 2" +
                  Blanks(23) +
                  " Lines per Tag: 2"
                  "\r\n Line size    : 32bytes" +
                  Blanks(17) + " Line size    : 32bytes");
}

// Guards the section table against the folder: a dump without a row, or with more than one, fails
// here.
TEST_F(ReplayCorpus, EveryDumpHasExpectedSections) {
    std::set<std::string> listed;
    for (const CorpusSection& row : CorpusSections) listed.insert(row.Dump);
    // A set keeps one copy of a repeated name, so its size falls below the number of array rows if
    // a dump is listed twice.
    EXPECT_EQ(listed.size(), sizeof CorpusSections / sizeof CorpusSections[0]);
    // Goes from folder to table only. EXPECT lets one run list all the dumps that still need a
    // row.
    for (const std::string& dump : Dumps)
        EXPECT_EQ(listed.count(dump), 1u) << "no expected sections for " << dump;
}

// Compares the name table with the folder in both directions, so together the two loops require
// the same set of file names on each side.
TEST_F(ReplayCorpus, EveryDumpHasAnExpectedName) {
    std::set<std::string> listed;
    for (const CorpusName& row : CorpusNames) listed.insert(row.Dump);
    for (const std::string& dump : Dumps)
        EXPECT_EQ(listed.count(dump), 1u) << "no expected name for " << dump;
    // Finds rows whose dump has been removed or renamed. It also finds a name typed in the wrong
    // case, which Windows would normally still open in the replay tests.
    for (const std::string& dump : listed)
        EXPECT_EQ(Dumps.count(dump), 1u) << dump << " is not in the corpus";
}

}  // namespace
}  // namespace velk::test
