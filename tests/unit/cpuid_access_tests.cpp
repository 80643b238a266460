#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "cpu/cpuid_access.h"
#include "cpu/cpuid_snapshot.h"
#include "cpu/serial_number_permission.h"
#include "replay/fake_processor.h"
#include "velk32.h"

namespace velk {
namespace {

using test::FakeProcessor;
using Leaves = std::vector<std::uint32_t>;

// The leaves that ran, in order of their number: which leaves run is the
// promise, not in what order (the ID flag test aside).
Leaves LeavesAsked(const FakeProcessor& processor) {
    Leaves run = processor.LeavesRun();
    std::sort(run.begin(), run.end());
    return run;
}

bool SameRegisters(const CpuidRegisters& a, const CpuidRegisters& b) {
    return a.Eax == b.Eax && a.Ebx == b.Ebx && a.Ecx == b.Ecx && a.Edx == b.Edx;
}

// Every test starts from the permission as the library is loaded.
class CpuidAccess : public testing::Test {
protected:
    void SetUp() override { ForgetSerialNumberPermission(); }
    void TearDown() override { ForgetSerialNumberPermission(); }

    // velk32_GetCpuid's answer, with the identification that it takes (over
    // the same processor) in `snapshot`; the counts are the export's alone.
    WORD Identify() {
        CaptureProcessorIdentification(snapshot);
        processor.ClearCounts();
        return velk32_GetCpuid();
    }

    FakeProcessor processor;
    CpuidSnapshot snapshot;
};

TEST_F(CpuidAccess, GetCpuidReadsLeaves0And1AndTheExtendedLeaves) {
    // GenuineIntel, as a Pentium 4 answers: EBX "Genu", EDX "ineI", ECX "ntel".
    processor.SetLeaf(0, {0x00000002, 0x756E6547, 0x6C65746E, 0x49656E69});
    processor.SetLeaf(1, {0x00000F24, 0x00010809, 0x00000000, 0x3FEBFBFF});
    processor.SetLeaf(0x80000000, {0x80000004, 0, 0, 0});
    processor.SetLeaf(0x80000001, {0, 0, 0, 0x00100000});

    EXPECT_EQ(Identify(), 0x0F24);
    EXPECT_STREQ(snapshot.VendorString, "GenuineIntel");
    EXPECT_EQ(snapshot.Signature, 0x0F24u);
    EXPECT_EQ(snapshot.StandardFeatures, 0x3FEBFBFFu);
    EXPECT_EQ(snapshot.HighestStandardLeaf, 2u);
    EXPECT_EQ(snapshot.Leaf1Ebx, 0x00010809u);
    EXPECT_EQ(snapshot.HighestExtendedLeaf, 0x80000004u);
    EXPECT_EQ(snapshot.ExtendedFeatures, 0x00100000u);
    // The identification alone: nothing of what only the report reads.
    EXPECT_EQ(LeavesAsked(processor), (Leaves{0, 1, 0x80000000, 0x80000001}));
    EXPECT_STREQ(snapshot.BrandString, "");
}

TEST_F(CpuidAccess, ExtendedLeavesAreKeptOnlyAbove0x80000000) {
    static const struct {
        std::uint32_t Answer;  // EAX of leaf 0x80000000
        std::uint32_t Highest;
        std::uint32_t Features;
        Leaves Run;
    } cases[] = {
        {0x80000001, 0x80000001, 0x0800, {0, 1, 0x80000000, 0x80000001}},
        {0x80000000, 0, 0, {0, 1, 0x80000000}},
        {0x03020101, 0, 0, {0, 1, 0x80000000}},  // a processor without extended leaves
        {0x00000000, 0, 0, {0, 1, 0x80000000}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << row.Answer);
        processor.SetVendor(1, "AuthenticAMD");
        processor.SetSignature(0x612, 0, 0x0081F9FF);
        processor.SetLeaf(0x80000000, {row.Answer, 0, 0, 0});
        processor.SetLeaf(0x80000001, {0, 0, 0, 0x0800});

        EXPECT_EQ(Identify(), 0x612);
        EXPECT_EQ(snapshot.HighestExtendedLeaf, row.Highest);
        EXPECT_EQ(snapshot.ExtendedFeatures, row.Features);
        EXPECT_EQ(LeavesAsked(processor), row.Run);
    }
}

// Every call takes the identification whole: nothing of an earlier call's
// answers stays behind.
TEST_F(CpuidAccess, EveryCallTakesTheIdentificationAfresh) {
    processor.SetVendor(1, "AuthenticAMD");
    processor.SetSignature(0x612, 0, 0);
    processor.SetLeaf(0x80000000, {0x80000006, 0, 0, 0});
    processor.SetLeaf(0x80000001, {0, 0, 0, 0xC0C1F9FF});
    Identify();
    ASSERT_EQ(snapshot.HighestExtendedLeaf, 0x80000006u);
    processor.SetLeaf(0x80000000, {0x80000000, 0, 0, 0});
    Identify();
    EXPECT_EQ(snapshot.HighestExtendedLeaf, 0u);
    EXPECT_EQ(snapshot.ExtendedFeatures, 0u);
}

// The ID flag test comes first: where the flag does not stick, no CPUID
// runs at all (it would fault), and the snapshot says no CPUID.
TEST_F(CpuidAccess, WithoutCpuidNoLeafRunsAndNothingIsKept) {
    processor.SetVendor(1, "GenuineIntel");
    processor.SetSignature(0x543, 0, 0x008003BF);
    Identify();
    ASSERT_STREQ(snapshot.VendorString, "GenuineIntel");

    processor.RemoveCpuid();
    processor.ClearCounts();
    EXPECT_EQ(Identify(), 0);
    EXPECT_EQ(processor.IdFlagTests(), 1u);
    EXPECT_TRUE(processor.LeavesRun().empty());
    EXPECT_EQ(snapshot.Signature, 0u);
    EXPECT_EQ(snapshot.StandardFeatures, 0u);
    EXPECT_EQ(snapshot.HighestStandardLeaf, 0u);
    EXPECT_STREQ(snapshot.VendorString, "");
}

TEST_F(CpuidAccess, AZeroSignatureLeavesVendorAndExtendedLeavesAlone) {
    processor.SetVendor(1, "CyrixInstead");
    processor.SetSignature(0, 0, 0);
    processor.SetLeaf(0x80000000, {0x80000005, 0, 0, 0});
    EXPECT_EQ(Identify(), 0);
    EXPECT_STREQ(snapshot.VendorString, "");
    EXPECT_EQ(snapshot.HighestExtendedLeaf, 0u);
    EXPECT_EQ(LeavesAsked(processor), (Leaves{0, 1}));
}

TEST_F(CpuidAccess, ReturnsTheLowSixteenBitsAndKeepsAllThirtyTwo) {
    static const struct {
        std::uint32_t Signature;
        WORD Returned;
    } cases[] = {
        {0x000106A4, 0x06A4},
        {0x00A60F12, 0x0F12},
        {0x0FFFFFFF, 0xFFFF},
        {0x00010000, 0x0000},  // nonzero, yet the caller sees no CPUID
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << row.Signature);
        processor.SetVendor(0xB, "GenuineIntel");
        processor.SetSignature(row.Signature, 0, 0);
        EXPECT_EQ(Identify(), row.Returned);
        EXPECT_EQ(snapshot.Signature, row.Signature);
        EXPECT_STREQ(snapshot.VendorString, "GenuineIntel");
    }
}

TEST_F(CpuidAccess, Leaf1RunsWhateverLeaf0NamesAsTheHighest) {
    processor.SetVendor(0, "UMC UMC UMC ");
    processor.SetSignature(0x423, 0, 0x3);
    EXPECT_EQ(Identify(), 0x423);
    EXPECT_STREQ(snapshot.VendorString, "UMC UMC UMC ");
}

TEST_F(CpuidAccess, RunCpuidLeafKeepsTheFourRegisters) {
    processor.SetLeaf(0x80000005, {0x0408FF08, 0xFF18FF10, 0x40020140, 0x40020140});
    EXPECT_TRUE(SameRegisters(RunCpuidLeaf(0x80000005), {0x0408FF08, 0xFF18FF10, 0x40020140, 0x40020140}));
    EXPECT_TRUE(SameRegisters(RunCpuidLeaf(0x80000006), {0, 0, 0, 0}));
}

// An AMD-K7: a processor that names itself by its brand string.
void SetK7(FakeProcessor& processor) {
    processor.SetVendor(1, "AuthenticAMD");
    processor.SetSignature(0x612, 0, 0);
    processor.SetLeaf(0x80000000, {0x80000004, 0, 0, 0});
}

TEST_F(CpuidAccess, TheSnapshotStoresTheBrandStringFortyEightBytesLowestFirst) {
    SetK7(processor);
    // "AMD-K7(tm) Processor" as the processor answers it.
    processor.SetLeaf(0x80000002, {0x2D444D41, 0x7428374B, 0x5020296D, 0x65636F72});
    processor.SetLeaf(0x80000003, {0x726F7373, 0, 0, 0});
    CaptureCpuidSnapshot(snapshot, false);
    EXPECT_STREQ(snapshot.BrandString, "AMD-K7(tm) Processor");

    // A string that fills all 48 bytes still ends at the 49th.
    const char full[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKL";
    ASSERT_EQ(std::strlen(full), 48u);
    processor.SetBrandString(full);
    CaptureCpuidSnapshot(snapshot, false);
    EXPECT_STREQ(snapshot.BrandString, full);
}

// The brand and vendor texts go into the report as they stand, except that a
// CR or LF shows as '?', so that neither can begin a line, and so does every
// other control byte, a byte that no reader of code page 932 agrees on, and
// a lead byte that begins no character, so that none can take the report's
// CR with it; the zeros that pad the text still end it.
TEST_F(CpuidAccess, LineBreaksAndLoneLeadBytesInTheTextsShowAsQuestionMarks) {
    static const struct {
        const char* Label;
        const char* Brand;  // set through the fake, NUL-padded to 48 bytes
        const char* Stored;
    } cases[] = {
        {"a line break", "Fake\r\nCPUID        :0000h", "Fake??CPUID        :0000h"},
        {"a lone CR and a lone LF", "A\rB\nC", "A?B?C"},
        {"other control codes and DEL; a pair stays, 0x80 and 0xFE-0xFF do not",
         "\t\x1b\x0b\x0c\x7f\x81\x40\xfe\xff\x80", "?????\x81\x40???"},
        {"a lead byte before the padding", "ABC\x83", "ABC?"},
        {"a lead byte as the 48th byte", "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJK\x88",
         "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJK?"},
    };
    SetK7(processor);
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Label);
        processor.SetBrandString(row.Brand);
        CaptureCpuidSnapshot(snapshot, false);
        EXPECT_STREQ(snapshot.BrandString, row.Stored);
    }

    // "Genu" "ine\n" "Inte": the vendor line must not break either.
    processor.SetLeaf(0, {1, 0x756E6547, 0x65746E49, 0x0A656E69});
    processor.SetSignature(0x543, 0, 0);
    Identify();
    EXPECT_STREQ(snapshot.VendorString, "Genuine?Inte");
}

TEST_F(CpuidAccess, CpuidFunctionHandsOutOneLeafAfresh) {
    processor.SetVendor(0xD, "AuthenticAMD");
    processor.SetSignature(0x800F82, 0x00100800, 0x178BFBFF);
    DWORD eax = 0, ebx = 0, ecx = 0, edx = 0;
    velk32_CpuidFunction(0, &eax, &ebx, &ecx, &edx);
    processor.ClearCounts();

    processor.SetVendor(0xD, "HygonGenuine");  // a changed leaf 0 shows the export ran it afresh
    velk32_CpuidFunction(0, &eax, &ebx, &ecx, &edx);
    char vendor[13] = {};
    std::memcpy(vendor + 0, &ebx, 4);
    std::memcpy(vendor + 4, &edx, 4);
    std::memcpy(vendor + 8, &ecx, 4);
    EXPECT_STREQ(vendor, "HygonGenuine");
    EXPECT_EQ(eax, 0xDu);
    // One leaf, the one asked for.
    EXPECT_EQ(processor.LeavesRun(), (Leaves{0}));
}

TEST_F(CpuidAccess, CpuidFunctionSkipsNullPlacesAndRunsNothingWithoutCpuid) {
    processor.SetLeaf(0x80000008, {0x3028, 0, 0, 7});
    DWORD eax = 0, edx = 0;
    velk32_CpuidFunction(0x80000008, &eax, nullptr, nullptr, &edx);
    EXPECT_EQ(eax, 0x3028u);
    EXPECT_EQ(edx, 7u);

    processor.RemoveCpuid();
    processor.ClearCounts();
    DWORD places[4] = {1, 1, 1, 1};
    velk32_CpuidFunction(0x80000008, &places[0], &places[1], &places[2], &places[3]);
    EXPECT_EQ(places[0] | places[1] | places[2] | places[3], 0u);
    EXPECT_TRUE(processor.LeavesRun().empty());
}

TEST_F(CpuidAccess, FlagPermitsOnlyWithTheEnablingCodeAndNeverWithdraws) {
    static const struct {
        int Code;
        bool Allowed;
    } cases[] = {
        {0, false},
        {SerialNumberEnablingCode + 1, false},
        {SerialNumberEnablingCode ^ 0x8000, false},
        {static_cast<int>(0xFFFF0000u | SerialNumberEnablingCode), true},  // the high bits do not count
        {0x12340000 | SerialNumberEnablingCode, true},
        {SerialNumberEnablingCode, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << row.Code);
        ForgetSerialNumberPermission();
        velk32_flag(row.Code);
        EXPECT_EQ(SerialNumberAllowed(), row.Allowed);
    }
    velk32_flag(SerialNumberEnablingCode);
    velk32_flag(0);
    velk32_flag(SerialNumberEnablingCode - 1);
    EXPECT_TRUE(SerialNumberAllowed());
}

// One report takes each leaf that it reads once, and only those: the ID
// flag test, leaves 0 and 1, leaf 2 (once per set), leaf 3 only with the
// permission and the serial number on, the extended leaves the processor
// has, and the brand leaves, 0x80000005 and 0x80000006 only where naming,
// the TLB block and the cache lines read them.
TEST(CpuidSnapshot, RunsEachLeafTheReportReadsOnce) {
    constexpr std::uint32_t SerialNumberOn = 1u << 18;
    static const struct {
        const char* Label;
        bool HasCpuid;
        const char* Vendor;
        std::uint32_t HighestLeaf;
        std::uint32_t Signature;
        std::uint32_t Features;
        std::uint32_t HighestExtendedLeaf;
        bool Allowed;
        Leaves Run;
    } cases[] = {
        {"Pentium 4 with brand leaves",
         true,
         "GenuineIntel",
         2,
         0xF24,
         0,
         0x80000004,
         false,
         {0, 1, 2, 0x80000000, 0x80000001, 0x80000002, 0x80000003, 0x80000004}},
        {"Pentium III, serial number permitted",
         true,
         "GenuineIntel",
         3,
         0x672,
         SerialNumberOn,
         0,
         true,
         {0, 1, 2, 3, 0x80000000}},
        {"Pentium III, serial number not permitted",
         true,
         "GenuineIntel",
         3,
         0x672,
         SerialNumberOn,
         0,
         false,
         {0, 1, 2, 0x80000000}},
        {"permitted, but the serial number switched off",
         true,
         "GenuineIntel",
         3,
         0x672,
         0,
         0,
         true,
         {0, 1, 2, 0x80000000}},
        {"Athlon: brand leaves, the TLB leaf and the L2 leaf",
         true,
         "AuthenticAMD",
         1,
         0x612,
         0,
         0x80000008,
         false,
         {0, 1, 0x80000000, 0x80000001, 0x80000002, 0x80000003, 0x80000004, 0x80000005, 0x80000006}},
        {"an AMD named by its brand string without extended leaves",
         true,
         "AuthenticAMD",
         1,
         0x612,
         0,
         0,
         false,
         {0, 1, 0x80000000, 0x80000002, 0x80000003, 0x80000004}},
        {"Intel with 0x80000005: no TLB leaf",
         true,
         "GenuineIntel",
         2,
         0x6F6,
         0,
         0x80000008,
         false,
         {0, 1, 2, 0x80000000, 0x80000001, 0x80000002, 0x80000003, 0x80000004}},
        {"Cyrix without extended leaves", true, "CyrixInstead", 1, 0x520, 0, 0, false, {0, 1, 0x80000000}},
        {"a signature of 0 in its low 16 bits: no vendor class",
         true,
         "AuthenticAMD",
         2,
         0x10000,
         0,
         0x80000008,
         false,
         {0, 1, 2, 0x80000000, 0x80000001}},
        // leaf 7 (its subleaf 0) only where leaf 0 names it
        {"leaf 6 the highest: no leaf 7",
         true,
         "GenuineIntel",
         6,
         0xF34,
         0,
         0x80000008,
         false,
         {0, 1, 2, 0x80000000, 0x80000001, 0x80000002, 0x80000003, 0x80000004}},
        {"leaf 7 the highest",
         true,
         "GenuineIntel",
         7,
         0xF34,
         0,
         0x80000008,
         false,
         {0, 1, 2, 7, 0x80000000, 0x80000001, 0x80000002, 0x80000003, 0x80000004}},
        {"AMD with leaf 0xD",
         true,
         "AuthenticAMD",
         0xD,
         0x800F82,
         0,
         0x80000001,
         false,
         {0, 1, 2, 7, 0x80000000, 0x80000001, 0x80000002, 0x80000003, 0x80000004}},
        {"a signature of 0", true, "GenuineIntel", 2, 0, SerialNumberOn, 0x80000008, true, {0, 1}},
        {"no CPUID", false, "GenuineIntel", 2, 0x543, 0, 0, true, {}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Label);
        FakeProcessor processor;
        processor.SetVendor(row.HighestLeaf, row.Vendor);
        processor.SetSignature(row.Signature, 0, row.Features);
        processor.SetResultSets({{0x00000001, 0, 0, 0x0C040843}});
        processor.SetLeaf(0x80000000, {row.HighestExtendedLeaf, 0, 0, 0});
        if (!row.HasCpuid) processor.RemoveCpuid();
        CpuidSnapshot snapshot;
        CaptureCpuidSnapshot(snapshot, row.Allowed);

        EXPECT_EQ(LeavesAsked(processor), row.Run);
        EXPECT_EQ(processor.IdFlagTests(), 1u);
    }
}

// The flag block's registers: leaf 1 ECX with the identification, leaf 7
// EBX as subleaf 0 gives it, and nothing of a leaf 7 that leaf 0 does not name.
TEST(CpuidSnapshot, KeepsLeaf1EcxAndLeaf7Ebx) {
    FakeProcessor processor;
    processor.SetVendor(7, "GenuineIntel");
    processor.SetSignature(0x306C3, 0, 0xBFEBFBFF);
    processor.SetLeaf(1, {0x306C3, 0, 0x7FFAFBBF, 0xBFEBFBFF});
    processor.SetLeaf(7, {0, 0x000027AB, 0x00000009, 0x9C000400});
    CpuidSnapshot snapshot;
    CaptureCpuidSnapshot(snapshot, false);
    EXPECT_EQ(snapshot.StandardFeaturesEcx, 0x7FFAFBBFu);
    EXPECT_EQ(snapshot.StructuredExtendedFeatures, 0x000027ABu);

    processor.SetVendor(6, "GenuineIntel");
    CaptureCpuidSnapshot(snapshot, false);
    EXPECT_EQ(snapshot.StandardFeaturesEcx, 0x7FFAFBBFu);
    EXPECT_EQ(snapshot.StructuredExtendedFeatures, 0u);
}

}  // namespace
}  // namespace velk
