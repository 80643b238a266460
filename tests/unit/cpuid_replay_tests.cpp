#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "cpu/processor_instructions.h"
#include "cpu/serial_number_permission.h"
#include "replay/cpuid_dump.h"
#include "replay/fake_processor.h"
#include "replay/processor_replay.h"

namespace velk::test {
namespace {

// Folds the four comparisons into one bool, so a failing expectation says that the registers
// differ but not which one.
bool SameRegisters(const CpuidRegisters& a, const CpuidRegisters& b) {
    return a.Eax == b.Eax && a.Ebx == b.Ebx && a.Ecx == b.Ecx && a.Edx == b.Edx;
}

// Every row spells the same leaf 80000005 with the same four values, so one pair of expectations
// serves the whole table. A new spelling needs just a new row.
TEST(ParseCpuidDump, ReadsEveryLineVariantOfTheCorpus) {
    static const struct {
        const char* Label;
        const char* Line;
    } cases[] = {
        {"colon and hyphens", "CPUID 80000005: 0408FF08-FF18FF10-40020140-40020141"},
        {"no colon", "CPUID 80000005 0408FF08-FF18FF10-40020140-40020141"},
        {"a blank before the colon", "CPUID 80000005 :0408FF08-FF18FF10-40020140-40020141"},
        {"blanks around the colon, registers apart by blanks",
         "CPUID 80000005 : 0408FF08 FF18FF10 40020140 40020141"},
        {"the colon without blanks", "CPUID 80000005:0408FF08-FF18FF10-40020140-40020141"},
        {"blanks for hyphens", "CPUID 80000005: 0408FF08 FF18FF10 40020140 40020141"},
        {"blanks and a tab before the registers", "CPUID 80000005  \t0408FF08-FF18FF10-40020140-40020141"},
        {"annotation", "CPUID 80000005: 0408FF08-FF18FF10-40020140-40020141 [SL 00] [L1D: 48 KB]"},
        {"trailing blanks", "CPUID 80000005: 0408FF08-FF18FF10-40020140-40020141     "},
        {"trailing tab", "CPUID 80000005: 0408FF08-FF18FF10-40020140-40020141\t"},
        {"CR LF line end", "CPUID 80000005: 0408FF08-FF18FF10-40020140-40020141\r"},
        {"lower-case digits", "CPUID 80000005: 0408ff08-ff18ff10-40020140-40020141"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Label);
        CpuidDump dump;
        std::string error;
        // The leaf 0 line is needed because a text without it is refused. The added newline also
        // completes the CR LF row, whose own text ends in the CR.
        const std::string text =
            std::string("# a comment\n\nCPUID 00000000: 00000001-68747541-444D4163-69746E65\n") + row.Line +
            "\n";
        ASSERT_TRUE(ParseCpuidDump(text, &dump, &error)) << error;
        // Two leaves from four lines: the comment and the empty line must add nothing.
        ASSERT_EQ(dump.Leaves.size(), 2u);
        ASSERT_EQ(dump.Leaves[0x80000005].size(), 1u);
        EXPECT_TRUE(
            SameRegisters(dump.Leaves[0x80000005][0], {0x0408FF08, 0xFF18FF10, 0x40020140, 0x40020141}));
        EXPECT_TRUE(SameRegisters(dump.Leaves[0][0], {0x00000001, 0x68747541, 0x444D4163, 0x69746E65}));
    }
}

TEST(ParseCpuidDump, SaysWhatIsWrong) {
    static const struct {
        const char* Text;
        const char* Error;
    } cases[] = {
        {"", "no leaf 0 (CPUID 00000000), so no processor to replay"},
        {"# only a comment\n", "no leaf 0 (CPUID 00000000), so no processor to replay"},
        {"CPUID 00000001: 00000500-00000000-00000000-000003BF\n",
         "no leaf 0 (CPUID 00000000), so no processor to replay"},
        {"CPUID 00000000: 00000001-68747541-444D4163\n",
         "line 1 is not a CPUID line: CPUID 00000000: 00000001-68747541-444D4163"},
        {"# x\nCPUID 0: 00000001-68747541-444D4163-69746E65\n",
         "line 2 is not a CPUID line: CPUID 0: 00000001-68747541-444D4163-69746E65"},
        {"CPUID 00000000: 00000001-68747541-444D4163-69746E6\n",
         "line 1 is not a CPUID line: CPUID 00000000: 00000001-68747541-444D4163-69746E6"},
        {"CPUID 00000000: 00000001-68747541-444D4163-69746E65A\n",
         "line 1 is not a CPUID line: CPUID 00000000: 00000001-68747541-444D4163-69746E65A"},
        {"CPUID 00000000: 00000001-68747541-444D4163-69746E65\nEAX=1\n", "line 2 is not a CPUID line: EAX=1"},
        {"CPUID 00000000: 0000000G-68747541-444D4163-69746E65\n",
         "line 1 is not a CPUID line: CPUID 00000000: 0000000G-68747541-444D4163-69746E65"},
        // the leaf and its registers run together, or two colons
        {"CPUID 0000000000000001-68747541-444D4163-69746E65\n",
         "line 1 is not a CPUID line: CPUID 0000000000000001-68747541-444D4163-69746E65"},
        {"CPUID 00000000 : 00000001 746E6543 736C7561 48727561\nCPUID 00000001 :: "
         "000006F2-00000000-00000000-00000000\n",
         "line 2 is not a CPUID line: CPUID 00000001 :: 000006F2-00000000-00000000-00000000"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Text);
        CpuidDump dump;
        std::string error;
        EXPECT_FALSE(ParseCpuidDump(row.Text, &dump, &error));
        EXPECT_EQ(error, row.Error);
    }
}

TEST(ReadCpuidDump, NamesTheFileItCannotRead) {
    CpuidDump dump;
    std::string error;
    // Relies on the working directory holding no file of this name.
    EXPECT_FALSE(ReadCpuidDump("no-such-dump.txt", &dump, &error));
    EXPECT_EQ(error, "cannot open no-such-dump.txt");

    char folder[MAX_PATH];
    // GetTempPathA returns 0 on failure, and on success a path that ends in a backslash, so the
    // file name can be appended directly.
    ASSERT_NE(GetTempPathA(MAX_PATH, folder), 0u);
    const std::string path = std::string(folder) + "velk32-empty-dump.txt";
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // reader opens it. Binary mode keeps the CR LF exactly as written.
    std::ofstream(path, std::ios::binary) << "# nothing recorded\r\n";
    EXPECT_FALSE(ReadCpuidDump(path, &dump, &error));
    // A parse error keeps its wording and gains the path in front, so a reader of many dumps can
    // tell which one failed.
    EXPECT_EQ(error, path + ": no leaf 0 (CPUID 00000000), so no processor to replay");
    // Reached even if the expectations above fail, because EXPECT, unlike ASSERT, does not leave
    // the test.
    std::remove(path.c_str());
}

// The fake answers CPUID the way the dump's processor did.
TEST(FakeProcessor, AnswersFromTheDump) {
    CpuidDump dump;
    std::string error;
    ASSERT_TRUE(
        ParseCpuidDump("CPUID 00000000: 00000004-756E6547-6C65746E-49656E69\n"
                       "CPUID 00000002: 605B5002-00000001-00000002-00000003\n"
                       "CPUID 00000002: 00000000-00000011-00000012-00000013\n"
                       "CPUID 00000004: 00004121-01C0003F-0000001F-00000000 [SL 00]\n"
                       "CPUID 00000004: 00004143-01C0103F-000003FF-00000000 [SL 01]\n",
                       &dump, &error))
        << error;
    // The fake must exist before Current() is called below, or the reference would name the table
    // that was installed earlier.
    FakeProcessor processor(dump);
    const ProcessorInstructions& cpu = ProcessorInstructionsSeam.Current();
    EXPECT_TRUE(cpu.IdFlagSticks());
    EXPECT_EQ(cpu.Cpuid(0).Ebx, 0x756E6547u);
    // A leaf with sub-leaves answers its first line; an absent leaf zeros.
    EXPECT_TRUE(SameRegisters(cpu.Cpuid(4), {0x00004121, 0x01C0003F, 0x0000001F, 0}));
    // Leaf 3 lies below the highest leaf 4 that leaf 0 announces, but the dump has no line for it,
    // so it too counts as absent.
    EXPECT_TRUE(SameRegisters(cpu.Cpuid(3), {0, 0, 0, 0}));
    EXPECT_TRUE(SameRegisters(cpu.Cpuid(0x80000000), {0, 0, 0, 0}));
    // Leaf 2 walks through its result sets and starts over.
    EXPECT_EQ(cpu.Cpuid(2).Ebx, 0x01u);
    EXPECT_EQ(cpu.Cpuid(2).Ebx, 0x11u);
    EXPECT_EQ(cpu.Cpuid(2).Ebx, 0x01u);
    // The log keeps call order, repeats and absent leaves, while the ID flag test adds nothing. A
    // further Cpuid call above needs its entry here.
    EXPECT_EQ(processor.LeavesRun(), (std::vector<std::uint32_t>{0, 4, 3, 0x80000000, 2, 2, 2}));
}

// Subleaves: a line's "[SL nn]" (hex) names its subleaf; a leaf whose lines
// name none answers them as subleaves 0, 1, 2, ... in file order; any other
// subleaf answers zeros.
TEST(FakeProcessor, AnswersSubleavesAsTheDumpNamesThem) {
    CpuidDump dump;
    std::string error;
    ASSERT_TRUE(
        ParseCpuidDump("CPUID 00000000: 0000000D-756E6547-6C65746E-49656E69\n"
                       "CPUID 00000004: 00004121-01C0003F-0000003F-00000000 [SL 00] [L1D: 32 KB]\n"
                       "CPUID 00000004: 00004143-01C0003F-000003FF-00000000 [SL 0A]\n"
                       "CPUID 00000004: 00004122-01C0003F-0000003F-00000000 [SL 01]\n"
                       "CPUID 00000004: 11111111-11111111-11111111-11111111 [SL 01]\n"
                       "CPUID 8000001D: 00004121-00000001-00000002-00000003\n"
                       "CPUID 8000001D  00004143-00000011-00000012-00000013\n"
                       "CPUID 0000000B: 00000001-00000002-00000100-00000004 [SL 1]\n"
                       "CPUID 0000000D: 00000007-00000008-00000009-0000000A [SL x1]\n",
                       &dump, &error))
        << error;
    FakeProcessor processor(dump);
    const ProcessorInstructions& cpu = ProcessorInstructionsSeam.Current();
    EXPECT_EQ(cpu.CpuidSubleaf(4, 0).Eax, 0x00004121u);
    EXPECT_EQ(cpu.CpuidSubleaf(4, 1).Eax, 0x00004122u);  // the first line of a subleaf
    EXPECT_EQ(cpu.CpuidSubleaf(4, 0xA).Eax, 0x00004143u);
    EXPECT_TRUE(SameRegisters(cpu.CpuidSubleaf(4, 2), {0, 0, 0, 0}));
    EXPECT_EQ(cpu.CpuidSubleaf(0x8000001D, 0).Ebx, 0x01u);  // no names: file order
    EXPECT_EQ(cpu.CpuidSubleaf(0x8000001D, 1).Ebx, 0x11u);
    EXPECT_TRUE(SameRegisters(cpu.CpuidSubleaf(0x8000001D, 2), {0, 0, 0, 0}));
    EXPECT_EQ(cpu.CpuidSubleaf(0xB, 1).Eax, 0x00000001u);  // one digit names subleaf 1
    EXPECT_TRUE(SameRegisters(cpu.CpuidSubleaf(0xB, 0), {0, 0, 0, 0}));
    EXPECT_EQ(cpu.CpuidSubleaf(0xD, 0).Eax, 0x00000007u);  // no hex digit: no name, file order
    EXPECT_TRUE(SameRegisters(cpu.CpuidSubleaf(0x80000000, 0), {0, 0, 0, 0}));
    // ECX = 0 without a subleaf: the leaf's first line, as before.
    EXPECT_EQ(cpu.Cpuid(4).Eax, 0x00004121u);
    ASSERT_EQ(processor.SubleavesRun().size(), 11u);
    EXPECT_EQ(processor.SubleavesRun()[2].Subleaf, 0xAu);
}

TEST(FakeProcessor, HandsTheRealInstructionsBackWhenItEnds) {
    const ProcessorInstructions& real = ProcessorInstructionsSeam.Real();
    {
        FakeProcessor processor;
        EXPECT_NE(ProcessorInstructionsSeam.Current().Cpuid, real.Cpuid);
    }
    // Compares addresses: the same table object must be current again, not a copy with equal
    // entries.
    EXPECT_EQ(&ProcessorInstructionsSeam.Current(), &real);
    EXPECT_EQ(ProcessorInstructionsSeam.Current().IdFlagSticks, real.IdFlagSticks);
    EXPECT_EQ(ProcessorInstructionsSeam.Current().Cpuid, real.Cpuid);
    EXPECT_EQ(ProcessorInstructionsSeam.Current().DivisionFlags, real.DivisionFlags);
}

// A fake inside another: while the inner one lives it answers and counts;
// when it ends the outer one answers again, with its own leaves and counts,
// and after both the real instructions are back.
TEST(FakeProcessor, TheOuterFakeComesBackWhenTheInnerOneEnds) {
    // Looks up Current() on every call, so it asks whichever fake is installed at that moment.
    // Each call also adds a leaf 0 to that fake's log, which the counts below depend on.
    const auto vendorEbx = [] { return ProcessorInstructionsSeam.Current().Cpuid(0).Ebx; };
    {
        FakeProcessor outer;
        outer.SetVendor(1, "AuthenticAMD");
        // The first character sits in the lowest byte: 41 is "A", 75 "u", 74 "t" and 68 "h", which
        // reads 0x68747541 as a number.
        EXPECT_EQ(vendorEbx(), 0x68747541u);  // "Auth"
        {
            FakeProcessor inner;
            inner.SetVendor(1, "GenuineIntel");
            // Makes the ID flag test fail but leaves the Cpuid call answering, so the vendor can
            // still be read on the next line.
            inner.RemoveCpuid();
            EXPECT_EQ(vendorEbx(), 0x756E6547u);  // "Genu"
            EXPECT_FALSE(ProcessorInstructionsSeam.Current().IdFlagSticks());
            EXPECT_EQ(inner.LeavesRun().size(), 1u);
        }
        EXPECT_EQ(vendorEbx(), 0x68747541u);
        EXPECT_TRUE(ProcessorInstructionsSeam.Current().IdFlagSticks());
        // The two zeros are the vendor queries before and after the inner block; the one made
        // inside it went to the inner fake's log.
        EXPECT_EQ(outer.LeavesRun(), (std::vector<std::uint32_t>{0, 0}));
        EXPECT_EQ(outer.IdFlagTests(), 1u);
    }
    EXPECT_EQ(&ProcessorInstructionsSeam.Current(), &ProcessorInstructionsSeam.Real());
}

// The seam itself: an installer that replaces one call passes the others on
// to the one it stands inside of, and puts that one back when it ends.
TEST(PlatformSeam, InstallersNestAndPutBackWhatWasInstalledBefore) {
    FakeProcessor processor;
    processor.SetVendor(1, "CyrixInstead");
    const ProcessorInstructions& fake = ProcessorInstructionsSeam.Current();
    {
        InstalledPlatform<ProcessorInstructions> withoutCpuid(ProcessorInstructionsSeam);
        // Changes the entry in this installer's own table. The fake's entry stays as it was, which
        // the last expectation of the test confirms.
        withoutCpuid->IdFlagSticks = [] { return false; };
        EXPECT_EQ(&withoutCpuid.Outer(), &fake);
        EXPECT_FALSE(ProcessorInstructionsSeam.Current().IdFlagSticks());
        // The call it did not replace is the fake's.
        EXPECT_EQ(ProcessorInstructionsSeam.Current().Cpuid(0).Ebx, 0x69727943u);  // "Cyri"
    }
    EXPECT_EQ(&ProcessorInstructionsSeam.Current(), &fake);
    EXPECT_TRUE(ProcessorInstructionsSeam.Current().IdFlagSticks());
}

// The family is bits 8 to 11 of the signature. 0x0480 and 0x1480 both have 4 there, since bit 12
// lies outside the field, and give 486. 0x106A4 has 6 and 0x0F24 has 15, and both give 586, as
// does a signature of zero.
TEST(ProcessorTypeOf, IsTheTypeWindowsReportsForTheFamily) {
    static const struct {
        std::uint32_t Signature;
        std::uint32_t Type;
    } cases[] = {
        {0x0300, 386}, {0x0480, 486},  {0x1480, 486}, {0x0543, 586},
        {0x0F24, 586}, {0x106A4, 586}, {0x0000, 586},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << row.Signature);
        CpuidDump dump;
        dump.Leaves[0] = {{1, 0, 0, 0}};
        // Leaf 1 returns the signature in EAX, the first of the four values.
        dump.Leaves[1] = {{row.Signature, 0, 0, 0}};
        EXPECT_EQ(ProcessorTypeOf(dump), row.Type);
    }
}

TEST(ReplayProcessorSection, StartsFromAFreshLibraryForEveryDump) {
    CpuidDump intel;
    CpuidDump amd;
    std::string error;
    ASSERT_TRUE(
        ParseCpuidDump("CPUID 00000000: 00000001-756E6547-6C65746E-49656E69\n"
                       "CPUID 00000001: 00000F24-00000009-00000000-0387FBFF\n",
                       &intel, &error));
    ASSERT_TRUE(
        ParseCpuidDump("CPUID 00000000: 00000001-68747541-444D4163-69746E65\n"
                       "CPUID 00000001: 00000500-00000000-00000000-000003BF\n",
                       &amd, &error));
    // What an earlier caller could have left: the permission.
    velk32_flag(VELK32_SERIAL_NUMBER_PERMISSION);
    // Family 15 with no brand-string leaves in the dump: an empty name.
    const std::string p4 = ReplayProcessorSection(intel);
    EXPECT_EQ(p4.substr(0, p4.find("\r\n")), "プロセッサ   :");
    EXPECT_EQ(p4.find("Brand ID"), std::string::npos) << p4;
    EXPECT_EQ(p4.find("\r\nシリアル番号 :"), std::string::npos) << p4;
    // Bit 18 (the serial number) is set: with the permission given to this
    // replay, leaf 1's EAX above leaf 3's zeros.
    EXPECT_NE(ReplayProcessorSection(intel, SerialNumber::Allowed)
                  .find("\r\nCPUID        :0f24h\r\nシリアル番号 :0000-0F24-0000-0000-0000-0000\r\n"),
              std::string::npos);

    const std::string k5 = ReplayProcessorSection(amd);
    EXPECT_EQ(k5.substr(0, k5.find("\r\n")), "プロセッサ   :AMD-K5");
    EXPECT_FALSE(SerialNumberAllowed());
}

}  // namespace
}  // namespace velk::test
