// Real processors: every recorded dump of the shared corpus replayed through
// the processor section, its name checked against the name our tables give
// that processor, worked out by hand from the dump's vendor, signature,
// feature bits, brand index, leaf-2 descriptors and brand string.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <set>
#include <string>

#include "report/environment_report.h"
#include "support/cpuid_dump.h"
#include "support/processor_replay.h"

namespace velk::test {
namespace {

std::string Blanks(std::size_t n) { return std::string(n, ' '); }

struct CorpusName {
    const char* Dump;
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
    // the processor's brand string holds a DEL byte
    {"AuthenticAMD0000662_K7_Palomino_CPUID.txt",     "Athlon XP (Palomin\x7F?00+"},
    {"AuthenticAMD0000F4A_K8_Clawhammer_CPUID.txt",   "AMD Athlon(tm) 64 Processor 2800+"},
    {"AuthenticAMD0010FF0_K8_Palermo_CPUID.txt",      "AMD Sempron(tm) Processor 3000+"},
    {"AuthenticAMD0100F42_K10_Deneb_CPUID.txt",       "AMD Phenom(tm) II X4 940 Processor"},
    {"AuthenticAMD0600F12_K15_Zambezi8C_CPUID.txt",   "AMD FX(tm)-8150 Eight-Core Processor" + Blanks(11)},
    {"AuthenticAMD0800F82_K17_ZenP_CPUID.txt",        "AMD Ryzen 7 2700X Eight-Core Processor" + Blanks(9)},
    {"AuthenticAMD0A60F12_K19_Raphael_04_CPUID.txt",  "AMD Ryzen 9 7950X 16-Core Processor" + Blanks(12)},
    {"AuthenticAMD0B40F40_K20_GraniteRidge_02_CPUID.txt", "AMD Ryzen 9 9950X 16-Core Processor" + Blanks(12)},
    // CentaurHauls: always the tables
    {"CentaurHauls0000541_WinChipC6_CPUID.txt",       "WinChip C6(180/200/225/240)"},
    {"CentaurHauls0000587_WinChip2A_CPUID.txt",       "WinChip 2(180/200/225/240)"},
    {"CentaurHauls0000695_C5XL_Nehemiah_CPUID.txt",   "WinChip"},
    {"CentaurHauls00006F2_CNA_Isaiah_CPUID.txt",      "WinChip"},
    {"CentaurHauls00307B1_ZXE_CPUID.txt",             "不明"},  // type-family byte 0x07
    // CyrixInstead: the brand string only with leaf 0x80000004
    {"CyrixInstead0000520_6x86_CPUID.txt",            "6x86/6x86L(PR90+/120+/133+/150+/166+/200+)"},
    {"CyrixInstead0000530_6x86_CPUID.txt",            "Cyrix 5x86/6x86"},
    {"CyrixInstead0000540_MediaGXm_CPUID.txt",        "Cyrix MediaGXtm MMXtm Enhanced"},
    {"CyrixInstead0000600_MII_CPUID.txt",             "Cyrix-M2(300GP/333GP/350GP/400GP)/6x86MX(PR166/200/233/266)"},
    {"CyrixInstead0000601_MII_CPUID.txt",             "Cyrix-M2(300GP/333GP/350GP/400GP)/6x86MX(PR166/200/233/266)"},
    // GenuineIntel: family 4 to 6 by the tables, family 15 by the brand string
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
    {"GenuineIntel0000695_PM_Banias_CPUID.txt",       "Intel Pentium III/Pentium III Xeon Processor"},  // index 0x12
    {"GenuineIntel00006B1_P3_Tualatin_CPUID.txt",     "Intel Pentium III Processor"},  // brand index 4
    {"GenuineIntel00006F6_Conroe_CPUID.txt",          "Intel Pentium III/Pentium III Xeon Processor"},
    {"GenuineIntel0000F0A_P4_Willamette_CPUID.txt",   "Intel(R) Pentium(R) 4 CPU 1700MHz"},
    {"GenuineIntel0000F24_P4_Northwood_CPUID.txt",    "Intel(R) Pentium(R) 4 CPU 1.60GHz"},
    {"GenuineIntel0000F25_P4_GallatinDP_CPUID.txt",   "Intel(R) Xeon(TM) CPU 3.06GHz"},
    {"GenuineIntel0000F34_P4_Prescott_CPUID.txt",     "Intel(R) Pentium(R) 4 CPU 3.00GHz"},
    {"GenuineIntel0000F44_P4_Smithfield_CPUID.txt",   "Intel(R) Pentium(R) D CPU 2.80GHz"},
    // family field 6 with the extended model: models 5, 6, 7 and above by the tables
    {"GenuineIntel00106A4_Bloomfield_CPUID.txt",      "Intel Pentium III/Pentium III Xeon Processor"},
    {"GenuineIntel00106C2_Diamondville_CPUID.txt",    "Intel Pentium III/Pentium III Xeon Processor"},
    {"GenuineIntel0020652_Clarkdale_CPUID.txt",       "Intel Pentium II/Pentium II Xeon Processor"},
    {"GenuineIntel00206A7_SandyBridge_CPUID.txt",     "Intel Pentium III/Pentium III Xeon Processor"},
    {"GenuineIntel0030661_Cedarview_CPUID.txt",       "Intel Celeron Processor"},
    {"GenuineIntel0050654_SkylakeX_CPUID.txt",        "Intel Pentium II/Pentium II Xeon Processor"},
    {"GenuineIntel0090672_AlderLake_02_CPUID.txt",    "Intel Pentium III/Pentium III Xeon Processor"},
    {"GenuineIntel00B0650_ArrowLakeU_03_CPUID.txt",   "Intel Pentium II(266/333)/Mobile Pentium II(233/266) Processor"},
    // other makers' vendor strings: the Intel rows, or the brand string in family 15
    {"Genuine  RDC0000586_RDC_CPUID.txt",             "Intel MMX Technology Pentium Processor"},
    {"GenuineTMx860000543_Crusoe_CPUID.txt",          "Intel MMX Technology Pentium Processor(166/200)"},
    {"Geode by NSC0000540_Geode_GX1_CPUID.txt",       "Intel MMX Technology Pentium Processor(166/200)"},
    {"HygonGenuine0900F02_Hygon_CPUID.txt",           "Hygon C86 3185  8-core Processor" + Blanks(15)},
    {"RiseRiseRise0000504_mP6_CPUID.txt",             "Intel MMX Technology Pentium Processor"},
    {"SiS SiS SiS 0000505_SiS550_CPUID.txt",          "Intel MMX Technology Pentium Processor"},
    {"Virtual CPU 0000F4A_Snap835_CPUID.txt",         "Virtual CPU @ 2.20GHz"},
    {"Virtual CPU 001067F_Snap835_CPUID.txt",         "Intel Pentium III/Pentium III Xeon Processor"},
    {"Vortex86 SoC0000522_Vortex86DX_CPUID.txt",      "Intel Pentium Processor(75/90/100/120/133/150/166/200) with FPU bug"},
};
// clang-format on

std::set<std::string> DumpsIn(const std::string& folder) {
    std::set<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "/*.txt").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) names.insert(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

class ReplayCorpus : public testing::Test {
protected:
    void SetUp() override {
        const char* folder = std::getenv("VELK32_CPUID_DUMPS");
        if (folder != nullptr) Folder = folder;
        Dumps = DumpsIn(Folder);
        if (Dumps.empty()) GTEST_SKIP() << "no CPUID dumps in \"" << Folder << "\" (VELK32_CPUID_DUMPS)";
    }
    std::string Folder;
    std::set<std::string> Dumps;
};

TEST_F(ReplayCorpus, EveryDumpIsNamedAsTheTablesSay) {
    for (const CorpusName& row : CorpusNames) {
        SCOPED_TRACE(row.Dump);
        CpuidDump dump;
        std::string error;
        ASSERT_TRUE(ReadCpuidDump(Folder + "/" + row.Dump, &dump, &error)) << error;
        const std::string section = ReplayProcessorSection(dump);
        EXPECT_EQ(section.substr(0, section.find("\r\n")), ProcessorLabel + row.Name);
    }
}

TEST_F(ReplayCorpus, EveryDumpHasAnExpectedName) {
    std::set<std::string> listed;
    for (const CorpusName& row : CorpusNames) listed.insert(row.Dump);
    for (const std::string& dump : Dumps)
        EXPECT_EQ(listed.count(dump), 1u) << "no expected name for " << dump;
    for (const std::string& dump : listed)
        EXPECT_EQ(Dumps.count(dump), 1u) << dump << " is not in the corpus";
}

}  // namespace
}  // namespace velk::test
