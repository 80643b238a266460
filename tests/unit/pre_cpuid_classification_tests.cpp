/*
 * Pins down how a processor is named when CPUID gives no usable signature. The flags a division
 * leaves behind are judged first, and the caller's processor type decides only when they don't
 * point to Cyrix. The functions under test take no flags argument, so each test loads them into a
 * FakeProcessor before the call. The last test goes the whole way, from capturing a snapshot to
 * naming it.
 */
#include <gtest/gtest.h>

#include "cpu/cpuid_snapshot.h"
#include "cpu/pre_cpuid_classification.h"
#include "cpu/processor_naming.h"
#include "replay/fake_processor.h"

namespace velk {
namespace {

using test::FakeProcessor;

TEST(CyrixDivisionTest, OnlyFlagsLeftClearMeanCyrix) {
    // 0xD7 sets all five arithmetic flags together. 0x00 has them all clear but lacks bit 1, so
    // masking out just those five would wrongly accept it.
    static const struct {
        std::uint8_t Flags;  // LAHF after the division
        std::uint16_t Expected;
    } cases[] = {
        {0x02, 1},  // bit 1 alone: nothing changed
        {0x03, 0},  // carry
        {0x06, 0},  // parity
        {0x12, 0},  // auxiliary carry
        {0x42, 0},  // zero
        {0x82, 0},  // sign
        {0xD7, 0}, {0x00, 0},
    };
    FakeProcessor processor;
    for (const auto& row : cases) {
        // Widened because a uint8_t would be streamed as a character, not as hex digits.
        SCOPED_TRACE(testing::Message() << std::hex << unsigned{row.Flags});
        processor.SetDivisionFlags(row.Flags);
        EXPECT_EQ(CyrixDivisionTest(), row.Expected);
    }
}

TEST(NameWithoutCpuid, DivisionResultFirstThenTheProcessorType) {
    static const struct {
        std::uint8_t Flags;
        std::uint32_t ProcessorType;
        const char* Name;
    } cases[] = {
        {0x02, 386, "Cx4x86/5x86"},
        {0x02, 486, "Cx4x86/5x86"},
        {0x02, 586, "Cx4x86/5x86"},
        {0x02, 0, "Cx4x86/5x86"},
        {0x46, 386, "Intel 80386"},
        {0x46, 486, "Intel 80486"},
        {0x46, 586, "Intel Pentium"},
        // No x86 name for these types: the system's name for the unidentified.
        {0x46, 0, "不明"},
        {0x46, 686, "不明"},
        {0x46, 2200, "不明"},
    };
    FakeProcessor processor;
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message()
                     << std::hex << unsigned{row.Flags} << std::dec << " " << row.ProcessorType);
        processor.SetDivisionFlags(row.Flags);
        EXPECT_STREQ(NameWithoutCpuid(row.ProcessorType), row.Name);
    }
}

TEST(NameWithoutCpuid, TakesOverWhenTheSignatureIsZeroInItsLow16Bits) {
    static const struct {
        const char* Label;
        bool HasCpuid;
        // 0x00010000 is nonzero as a whole, so a plain comparison with 0 would miss that row.
        std::uint32_t Signature;
        std::uint32_t ProcessorType;
        std::uint8_t Flags;
        const char* Name;
    } cases[] = {
        {"no CPUID, type 486", false, 0, 486, 0x46, "Intel 80486"},
        {"no CPUID, Cyrix flags, type 586", false, 0, 586, 0x02, "Cx4x86/5x86"},
        {"CPUID whose signature has zero low 16 bits", true, 0x00010000, 386, 0x46, "Intel 80386"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Label);
        // A new fake for each row, so that RemoveCpuid in the first two can't carry over to the
        // last, which needs CPUID.
        FakeProcessor processor;
        processor.SetVendor(1, "GenuineIntel");
        // The nonzero second value gives the BrandIndex check below something to catch.
        processor.SetSignature(row.Signature, 0x0000000A, 0);
        processor.SetDivisionFlags(row.Flags);
        if (!row.HasCpuid) processor.RemoveCpuid();
        CpuidSnapshot snapshot;
        CaptureCpuidSnapshot(snapshot, false);

        const ProcessorName name = NameX86Processor(snapshot, row.ProcessorType);
        EXPECT_STREQ(name.Name, row.Name);
        EXPECT_EQ(name.BrandIndex, 0);
        // No vendor class, as no later line reads one without a signature.
        EXPECT_EQ(snapshot.VendorClass, VendorUnset);
        // The signature stays whole: 0x00010000 is not cut down to its low 16 bits.
        EXPECT_EQ(snapshot.Signature, row.Signature);
    }
}

}  // namespace
}  // namespace velk
