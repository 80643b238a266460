#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "cpu/cpuid_access.h"
#include "cpu/processor_record.h"
#include "support/fake_processor.h"
#include "velk32.h"

namespace velk {
namespace {

using test::FakeProcessor;
using Leaves = std::vector<std::uint32_t>;

bool SameRegisters(const CpuidRegisters& a, const CpuidRegisters& b) {
    return a.Eax == b.Eax && a.Ebx == b.Ebx && a.Ecx == b.Ecx && a.Edx == b.Edx;
}

// Every test starts from the record as the library is loaded.
class CpuidAccess : public testing::Test {
protected:
    void SetUp() override { ProcessorRecord = ProcessorRecordData{}; }
    FakeProcessor processor;
};

TEST_F(CpuidAccess, GetCpuidFillsTheRecordFromLeaves0And1AndTheExtendedLeaves) {
    // GenuineIntel, as a Pentium 4 answers: EBX "Genu", EDX "ineI", ECX "ntel".
    processor.SetLeaf(0, {0x00000002, 0x756E6547, 0x6C65746E, 0x49656E69});
    processor.SetLeaf(1, {0x00000F24, 0x00010809, 0x00000000, 0x3FEBFBFF});
    processor.SetLeaf(0x80000000, {0x80000004, 0, 0, 0});
    processor.SetLeaf(0x80000001, {0, 0, 0, 0x00100000});

    EXPECT_EQ(velk32_GetCpuid(), 0x0F24);
    EXPECT_STREQ(ProcessorRecord.VendorString, "GenuineIntel");
    EXPECT_EQ(ProcessorRecord.Signature, 0x0F24u);
    EXPECT_EQ(ProcessorRecord.StandardFeatures, 0x3FEBFBFFu);
    EXPECT_EQ(ProcessorRecord.HighestStandardLeaf, 2u);
    EXPECT_EQ(ProcessorRecord.Leaf1Ebx, 0x00010809u);
    EXPECT_EQ(ProcessorRecord.HighestExtendedLeaf, 0x80000004u);
    EXPECT_EQ(ProcessorRecord.ExtendedFeatures, 0x00100000u);
    // Leaves 0 and 1 run past LastRegisters; the last leaf run stays there.
    EXPECT_EQ(processor.LeavesRun(), (Leaves{0, 1, 0x80000000, 0x80000001}));
    EXPECT_TRUE(SameRegisters(ProcessorRecord.LastRegisters, {0, 0, 0, 0x00100000}));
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
        ProcessorRecord = ProcessorRecordData{};
        processor.ClearCounts();
        processor.SetVendor(1, "AuthenticAMD");
        processor.SetSignature(0x612, 0, 0x0081F9FF);
        processor.SetLeaf(0x80000000, {row.Answer, 0, 0, 0});
        processor.SetLeaf(0x80000001, {0, 0, 0, 0x0800});

        EXPECT_EQ(velk32_GetCpuid(), 0x612);
        EXPECT_EQ(ProcessorRecord.HighestExtendedLeaf, row.Highest);
        EXPECT_EQ(ProcessorRecord.ExtendedFeatures, row.Features);
        EXPECT_EQ(processor.LeavesRun(), row.Run);
        EXPECT_EQ(ProcessorRecord.LastRegisters.Eax, row.Answer == 0x80000001 ? 0u : row.Answer);
    }
}

TEST_F(CpuidAccess, AnEarlierExtendedLeafStaysWhenTheNextCallFindsNone) {
    processor.SetVendor(1, "AuthenticAMD");
    processor.SetSignature(0x612, 0, 0);
    processor.SetLeaf(0x80000000, {0x80000006, 0, 0, 0});
    processor.SetLeaf(0x80000001, {0, 0, 0, 0xC0C1F9FF});
    velk32_GetCpuid();
    processor.SetLeaf(0x80000000, {0x80000000, 0, 0, 0});
    velk32_GetCpuid();
    EXPECT_EQ(ProcessorRecord.HighestExtendedLeaf, 0x80000006u);
    EXPECT_EQ(ProcessorRecord.ExtendedFeatures, 0xC0C1F9FFu);
}

TEST_F(CpuidAccess, WithoutCpuidTheSignatureFieldsAreZeroAndTheVendorStays) {
    processor.SetVendor(1, "GenuineIntel");
    processor.SetSignature(0x543, 0, 0x008003BF);
    velk32_GetCpuid();
    ASSERT_STREQ(ProcessorRecord.VendorString, "GenuineIntel");

    processor.RemoveCpuid();
    processor.ClearCounts();
    EXPECT_EQ(velk32_GetCpuid(), 0);
    EXPECT_EQ(ProcessorRecord.Signature, 0u);
    EXPECT_EQ(ProcessorRecord.StandardFeatures, 0u);
    EXPECT_EQ(ProcessorRecord.HighestStandardLeaf, 0u);
    EXPECT_STREQ(ProcessorRecord.VendorString, "GenuineIntel");
    EXPECT_TRUE(processor.LeavesRun().empty());
}

TEST_F(CpuidAccess, AZeroSignatureLeavesVendorAndExtendedLeavesAlone) {
    processor.SetVendor(1, "CyrixInstead");
    processor.SetSignature(0, 0, 0);
    processor.SetLeaf(0x80000000, {0x80000005, 0, 0, 0});
    EXPECT_EQ(velk32_GetCpuid(), 0);
    EXPECT_STREQ(ProcessorRecord.VendorString, "");
    EXPECT_EQ(ProcessorRecord.HighestExtendedLeaf, 0u);
    EXPECT_EQ(processor.LeavesRun(), (Leaves{0, 1}));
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
        EXPECT_EQ(velk32_GetCpuid(), row.Returned);
        EXPECT_EQ(ProcessorRecord.Signature, row.Signature);
        EXPECT_STREQ(ProcessorRecord.VendorString, "GenuineIntel");
    }
}

TEST_F(CpuidAccess, Leaf1RunsWhateverLeaf0NamesAsTheHighest) {
    processor.SetVendor(0, "UMC UMC UMC ");
    processor.SetSignature(0x423, 0, 0x3);
    EXPECT_EQ(velk32_GetCpuid(), 0x423);
    EXPECT_STREQ(ProcessorRecord.VendorString, "UMC UMC UMC ");
}

TEST_F(CpuidAccess, RunCpuidLeafKeepsTheFourRegisters) {
    processor.SetLeaf(0x80000005, {0x0408FF08, 0xFF18FF10, 0x40020140, 0x40020140});
    RunCpuidLeaf(0x80000005);
    EXPECT_TRUE(
        SameRegisters(ProcessorRecord.LastRegisters, {0x0408FF08, 0xFF18FF10, 0x40020140, 0x40020140}));
    RunCpuidLeaf(0x80000006);
    EXPECT_TRUE(SameRegisters(ProcessorRecord.LastRegisters, {0, 0, 0, 0}));
}

TEST_F(CpuidAccess, ReadBrandStringStoresFortyEightBytesLowestFirst) {
    // "AMD-K7(tm) Processor" as the processor answers it.
    processor.SetLeaf(0x80000002, {0x2D444D41, 0x7428374B, 0x5020296D, 0x65636F72});
    processor.SetLeaf(0x80000003, {0x726F7373, 0, 0, 0});
    ProcessorRecord.LastRegisters = {1, 2, 3, 4};
    ReadBrandString();
    EXPECT_STREQ(ProcessorRecord.BrandString, "AMD-K7(tm) Processor");
    EXPECT_EQ(processor.LeavesRun(), (Leaves{0x80000002, 0x80000003, 0x80000004}));
    EXPECT_TRUE(SameRegisters(ProcessorRecord.LastRegisters, {1, 2, 3, 4}));

    // A string that fills all 48 bytes still ends at the 49th.
    const char full[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKL";
    ASSERT_EQ(std::strlen(full), 48u);
    std::memset(ProcessorRecord.BrandString, 'x', sizeof ProcessorRecord.BrandString);
    processor.SetBrandString(full);
    ReadBrandString();
    EXPECT_STREQ(ProcessorRecord.BrandString, full);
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
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Label);
        processor.SetBrandString(row.Brand);
        ReadBrandString();
        EXPECT_STREQ(ProcessorRecord.BrandString, row.Stored);
    }

    // "Genu" "ine\n" "Inte": the vendor line must not break either.
    processor.SetLeaf(0, {1, 0x756E6547, 0x65746E49, 0x0A656E69});
    processor.SetSignature(0x543, 0, 0);
    velk32_GetCpuid();
    EXPECT_STREQ(ProcessorRecord.VendorString, "Genuine?Inte");
}

TEST_F(CpuidAccess, CpuidFunctionHandsOutOneLeafAndTouchesOnlyLastRegisters) {
    processor.SetVendor(0xD, "AuthenticAMD");
    processor.SetSignature(0x800F82, 0x00100800, 0x178BFBFF);
    velk32_GetCpuid();
    const ProcessorRecordData before = ProcessorRecord;

    processor.SetVendor(0xD, "HygonGenuine");  // a changed leaf 0 shows the export ran it afresh
    DWORD eax = 0, ebx = 0, ecx = 0, edx = 0;
    velk32_CpuidFunction(0, &eax, &ebx, &ecx, &edx);
    char vendor[13] = {};
    std::memcpy(vendor + 0, &ebx, 4);
    std::memcpy(vendor + 4, &edx, 4);
    std::memcpy(vendor + 8, &ecx, 4);
    EXPECT_STREQ(vendor, "HygonGenuine");
    EXPECT_EQ(eax, 0xDu);
    EXPECT_TRUE(SameRegisters(ProcessorRecord.LastRegisters, {eax, ebx, ecx, edx}));

    EXPECT_STREQ(ProcessorRecord.VendorString, before.VendorString);
    EXPECT_EQ(ProcessorRecord.Signature, before.Signature);
    EXPECT_EQ(ProcessorRecord.StandardFeatures, before.StandardFeatures);
    EXPECT_EQ(ProcessorRecord.HighestStandardLeaf, before.HighestStandardLeaf);
    EXPECT_EQ(ProcessorRecord.Leaf1Ebx, before.Leaf1Ebx);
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
        std::uint8_t Allowed;
    } cases[] = {
        {0, 0},
        {SerialNumberEnablingCode + 1, 0},
        {SerialNumberEnablingCode ^ 0x8000, 0},
        {static_cast<int>(0xFFFF0000u | SerialNumberEnablingCode), 1},  // the high bits do not count
        {0x12340000 | SerialNumberEnablingCode, 1},
        {SerialNumberEnablingCode, 1},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << row.Code);
        ProcessorRecord.SerialNumberAllowed = 0;
        velk32_flag(row.Code);
        EXPECT_EQ(ProcessorRecord.SerialNumberAllowed, row.Allowed);
    }
    velk32_flag(SerialNumberEnablingCode);
    velk32_flag(0);
    velk32_flag(SerialNumberEnablingCode - 1);
    EXPECT_EQ(ProcessorRecord.SerialNumberAllowed, 1);
}

}  // namespace
}  // namespace velk
