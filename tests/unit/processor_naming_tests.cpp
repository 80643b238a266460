/*
 * Checks how an x86 processor gets its name, from the vendor class through the signature tables
 * and brand index to the brand string. Two routes fill the one shared snapshot: the
 * NameBySignature tests write its fields by hand, and the NameX86Processor tests set up a
 * FakeProcessor and capture the snapshot from it. Most tests are tables of rows walked by a loop,
 * with a trace that identifies the row that failed. The snapshot outlives every row, so it has to
 * be cleared or captured again before the next name is asked for.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "cpu/cpuid_snapshot.h"
#include "cpu/processor_naming.h"
#include "replay/fake_processor.h"

namespace velk {
namespace {

using test::FakeProcessor;

// The snapshot that the names point into, as the report's record is.
CpuidSnapshot Snapshot;

// What the report does on the fake processor: the snapshot, then the name.
ProcessorName NameOnProcessor(std::uint32_t processorType) {
    // The capture reads the processor that the caller has set up, so a FakeProcessor has to exist
    // before this call. It also overwrites the shared snapshot: a name from an earlier call may
    // point at bytes that have changed since, which is why the callers compare one name before
    // they ask for the next.
    CaptureCpuidSnapshot(Snapshot, false);
    return NameX86Processor(Snapshot, processorType);
}

// Feature words in the layout of leaf 1 EDX, where bit 23 reports MMX and bit 25 SSE. A failing
// row therefore prints 0x800000 for Mmx, 0x2000000 for Sse and 0x2800000 for both.
constexpr std::uint32_t NoFeatures = 0;
constexpr std::uint32_t Mmx = 1u << 23;
constexpr std::uint32_t Sse = 1u << 25;
constexpr std::uint32_t MmxSse = Mmx | Sse;

// Leaf-2 EDX values of one result set (EAX 0x03020101): which of the
// descriptors 0x40, 0x44 and 0x45 a processor lists.
constexpr std::uint32_t NoLeaf2 = 0;                  // leaf 0 names leaf 1 as the highest
// Each byte of the register is one descriptor, so 0x0C040840 lists 0x40, 0x08, 0x04 and 0x0C. The
// three values after this one change the low byte alone, so a different name can only come from
// that byte. Bit 31 stays clear, because leaf 2 uses it to mark a register that holds no valid
// descriptors.
constexpr std::uint32_t NoL2Cache = 0x0C040840;       // 0x40
constexpr std::uint32_t Unified1Mb = 0x0C040844;      // 0x44
constexpr std::uint32_t Unified2Mb = 0x0C040845;      // 0x45
constexpr std::uint32_t Unified512K = 0x0C040843;     // none of the three
// From the low byte up this lists 0x44, 0x40, 0x44 and 0x0C, so 0x44 stands ahead of 0x40. A row
// that still gets the 0x40 name shows that the order of the questions decides, not the order of
// the bytes.
constexpr std::uint32_t NoL2AndUnified = 0x0C444044;  // 0x40 and 0x44

// One row for ExpectSignatureNames: the first five fields go into the snapshot, the last two are
// what NameBySignature has to return for it.
struct SignatureCase {
    std::uint8_t Vendor;
    // Laid out as leaf 1 EAX: stepping in bits 0 to 3, model in 4 to 7, family in 8 to 11,
    // processor type in 12 and 13, extended model from bit 16 and extended family from bit 20. So
    // 0x152C is type 1, family 5, model 2, stepping 12, and its type-family byte is 0x15.
    std::uint32_t Signature;
    std::uint32_t Features;
    std::uint32_t Leaf1Ebx;  // byte 0 is the brand index
    // Zero, spelled NoLeaf2, doubles as a switch: the row then gets a snapshot that ends at leaf 1
    // instead of a descriptor set full of zeros.
    std::uint32_t Leaf2Edx;
    const char* Name;
    std::uint8_t BrandIndex;  // what naming returns with the name
};

// Gives the row's inputs as text for the trace, since these rows have no label of their own. The
// expected name is left out because the failed comparison prints it anyway.
std::string Describe(const SignatureCase& row) {
    // The longest text fits: 44 characters of fixed wording, up to 3 digits for the class and four
    // numbers of up to 10 characters make 87, and the terminator makes 88. Count again when a
    // field is added, because snprintf would cut the text short without a failure.
    char text[96];
    // The # flag writes the 0x prefix except for zero, so a row without leaf 2 ends in "leaf 2 0".
    // The class is widened to unsigned to match %u.
    std::snprintf(text, sizeof text, "class %u, signature %#x, features %#x, ebx %#x, leaf 2 %#x",
                  unsigned{row.Vendor}, row.Signature, row.Features, row.Leaf1Ebx, row.Leaf2Edx);
    // The return type copies the characters into a string, so nothing refers to the local buffer
    // once the function has ended.
    return text;
}

// Taking the table by reference to an array lets the compiler work out N, so a new row needs no
// count to be kept in step. A bare pointer would not compile here.
template <std::size_t N>
void ExpectSignatureNames(const SignatureCase (&cases)[N]) {
    // The checks in the loop are EXPECT ones, which do not stop the test, so one run reports every
    // row that fails.
    for (const SignatureCase& row : cases) {
        SCOPED_TRACE(Describe(row));
        // The snapshot still holds what the previous row or test left, and the code below sets
        // just some of its fields. Without this step an old descriptor set could answer for a row
        // that is meant to have none.
        ClearCpuidSnapshot(Snapshot);
        // Builds the two kinds of processor by hand. With leaf 2, three things have to agree: the
        // highest leaf, the number of sets and the set itself.
        if (row.Leaf2Edx != NoLeaf2) {
            Snapshot.HighestStandardLeaf = 2;
            Snapshot.DescriptorSetCount = 1;
            // The registers stand in the order EAX, EBX, ECX, EDX. The low byte of 0x03020101 is
            // leaf 2's own count of runs, 1, matching DescriptorSetCount; the other three bytes,
            // 0x01, 0x02 and 0x03, are none of the descriptors that the rows ask about, so EDX
            // alone decides.
            Snapshot.DescriptorSets[0] = {0x03020101, 0, 0, row.Leaf2Edx};
        } else {
            // The descriptor fields stay as the clearing left them. The rows with NoLeaf2 expect
            // the same names as if no large or missing cache had been reported.
            Snapshot.HighestStandardLeaf = 1;
        }
        // The class is written directly, without a vendor text and without ClassifyVendor, so a
        // failure here points to the tables and not to the recognition of the vendor.
        Snapshot.VendorClass = row.Vendor;
        Snapshot.Signature = row.Signature;
        Snapshot.StandardFeatures = row.Features;
        // The whole register is stored, not just the index, so rows can fill the upper bytes and
        // show that they do not count: 0x00020806 has to give index 6.
        Snapshot.Leaf1Ebx = row.Leaf1Ebx;

        // NameBySignature is the table half of naming. It is called directly here, so the brand
        // string has no part in the result.
        const ProcessorName name = NameBySignature(Snapshot);
        // Compares the characters, not the pointers, and reports a null name as a failure instead
        // of reading through it.
        EXPECT_STREQ(name.Name, row.Name);
        EXPECT_EQ(name.BrandIndex, row.BrandIndex);
    }
}

// Covers the type-family bytes, bits 8 to 15 of the signature, for which one name serves all the
// rows. The low byte differs freely: 0x0012 is "8086" and 0x02FF is "80286". Vendor and features
// do not count either, as an AMD 0x0345 with MMX is still "80386". For 0x1480 the byte is 0x14,
// which gives the DX4 OverDrive, and 0xA4 gives "IBM486" even outside the IBM class.
TEST(NameBySignature, SingleNameFamilyBytes) {
    static const SignatureCase cases[] = {
        {VendorIntelOrOther, 0x0012, NoFeatures, 0, NoLeaf2, "8086", 0},
        {VendorIntelOrOther, 0x0100, NoFeatures, 0, NoLeaf2, "80186", 0},
        {VendorIntelOrOther, 0x02FF, NoFeatures, 0, NoLeaf2, "80286", 0},
        {VendorIntelOrOther, 0x0300, NoFeatures, 0, NoLeaf2, "80386", 0},
        {VendorAmd, 0x0345, Mmx, 0, NoLeaf2, "80386", 0},
        {VendorIntelOrOther, 0x1480, NoFeatures, 0, NoLeaf2, "Intel DX4 ODP", 0},
        {VendorCyrix, 0x1403, Mmx, 0, NoLeaf2, "Intel DX4 ODP", 0},
        {VendorIbm, 0xA410, NoFeatures, 0, NoLeaf2, "IBM486", 0},
        {VendorIntelOrOther, 0xA4F0, NoFeatures, 0, NoLeaf2, "IBM486", 0},
    };
    ExpectSignatureNames(cases);
}

// The vendor class is looked at before the model, so one model digit has several names: model 5 is
// "WinChip" for Centaur, "UMC U486SX2" for UMC and "i486SX2" for the rest. Classes without a
// family 4 list of their own, such as NexGen and VendorUnset, share that last group. The stepping
// varies between rows of one model without changing the name, as 0x400 and 0x4F4 show for AMD.
TEST(NameBySignature, Family4ByVendorThenModel) {
    static const SignatureCase cases[] = {
        // Cyrix, both codes
        {VendorCyrix, 0x440, NoFeatures, 0, NoLeaf2, "MEDIA GX", 0},
        {VendorCyrixWithBrand, 0x44F, NoFeatures, 0, NoLeaf2, "MEDIA GX", 0},
        {VendorCyrix, 0x400, NoFeatures, 0, NoLeaf2, "Cx4x86", 0},
        {VendorCyrix, 0x490, NoFeatures, 0, NoLeaf2, "Cx4x86", 0},
        // IBM, AMD, Centaur
        {VendorIbm, 0x480, NoFeatures, 0, NoLeaf2, "IBM486", 0},
        {VendorAmd, 0x4F4, NoFeatures, 0, NoLeaf2, "Am486DX4/Am5x86", 0},
        {VendorAmd, 0x400, NoFeatures, 0, NoLeaf2, "Am486DX4/Am5x86", 0},
        {VendorCentaur, 0x450, NoFeatures, 0, NoLeaf2, "WinChip", 0},
        // UMC
        {VendorUmc, 0x410, NoFeatures, 0, NoLeaf2, "UMC U5SD", 0},
        {VendorUmc, 0x42F, NoFeatures, 0, NoLeaf2, "UMC U5S/SX/SD", 0},
        {VendorUmc, 0x435, NoFeatures, 0, NoLeaf2, "UMC U486DX2", 0},
        {VendorUmc, 0x450, NoFeatures, 0, NoLeaf2, "UMC U486SX2", 0},
        {VendorUmc, 0x400, NoFeatures, 0, NoLeaf2, "UMC U486/586", 0},
        {VendorUmc, 0x443, NoFeatures, 0, NoLeaf2, "UMC U486/586", 0},
        {VendorUmc, 0x460, NoFeatures, 0, NoLeaf2, "UMC U486/586", 0},
        {VendorUmc, 0x4F0, NoFeatures, 0, NoLeaf2, "UMC U486/586", 0},
        // every other vendor
        {VendorIntelOrOther, 0x400, NoFeatures, 0, NoLeaf2, "i486DX", 0},
        {VendorIntelOrOther, 0x41F, NoFeatures, 0, NoLeaf2, "i486DX", 0},
        {VendorIntelOrOther, 0x422, NoFeatures, 0, NoLeaf2, "i486SX", 0},
        {VendorIntelOrOther, 0x465, NoFeatures, 0, NoLeaf2, "i486SX", 0},
        {VendorNexGen, 0x433, NoFeatures, 0, NoLeaf2, "i486DX2", 0},
        {VendorIntelOrOther, 0x441, NoFeatures, 0, NoLeaf2, "i486SL", 0},
        {VendorIntelOrOther, 0x45B, NoFeatures, 0, NoLeaf2, "i486SX2", 0},
        {VendorIntelOrOther, 0x470, NoFeatures, 0, NoLeaf2, "Write-Back Enhanced Intel DX2", 0},
        {VendorIntelOrOther, 0x480, NoFeatures, 0, NoLeaf2, "Intel DX4", 0},
        {VendorIntelOrOther, 0x490, NoFeatures, 0, NoLeaf2, "80486", 0},
        {VendorUnset, 0x4F0, NoFeatures, 0, NoLeaf2, "80486", 0},
    };
    ExpectSignatureNames(cases);
}

// After the vendor, the MMX bit splits the general group before the model is read, so 0x500 is a
// plain MMX Pentium with the bit and a Pentium 60/66 with the FPU bug without it. SSE alone does
// not count as MMX, which the 0x50F row pins down. Without MMX, models 1 and 2 go on to the
// stepping: 0x513 and 0x515 name the FPU bug, while 0x512 and 0x516 beside them do not. A model or
// stepping with no entry gets the shorter general name.
TEST(NameBySignature, Family5ByVendorThenMmxThenModel) {
    static const SignatureCase cases[] = {
        // Cyrix
        {VendorCyrix, 0x520, NoFeatures, 0, NoLeaf2, "6x86/6x86L(PR90+/120+/133+/150+/166+/200+)", 0},
        {VendorCyrixWithBrand, 0x52F, NoFeatures, 0, NoLeaf2, "6x86/6x86L(PR90+/120+/133+/150+/166+/200+)",
         0},
        {VendorCyrix, 0x540, Mmx, 0, NoLeaf2, "Cyrix GX M", 0},
        {VendorCyrix, 0x530, NoFeatures, 0, NoLeaf2, "Cyrix 5x86/6x86", 0},
        {VendorCyrix, 0x500, NoFeatures, 0, NoLeaf2, "Cyrix 5x86/6x86", 0},
        // AMD, whatever the model
        {VendorAmd, 0x500, NoFeatures, 0, NoLeaf2, "AMD-K5", 0},
        {VendorAmd, 0x50F, NoFeatures, 0, NoLeaf2, "AMD-K5", 0},
        {VendorAmd, 0x580, Mmx, 0, NoLeaf2, "AMD-K5", 0},
        // Centaur
        {VendorCentaur, 0x541, Mmx, 0, NoLeaf2, "WinChip C6(180/200/225/240)", 0},
        {VendorCentaur, 0x587, Mmx, 0, NoLeaf2, "WinChip 2(180/200/225/240)", 0},
        {VendorCentaur, 0x590, Mmx, 0, NoLeaf2, "WinChip", 0},
        // NexGen, by the whole model-stepping byte
        {VendorNexGen, 0x504, NoFeatures, 0, NoLeaf2, "NexGen Nx586(120)", 0},
        {VendorNexGen, 0x506, NoFeatures, 0, NoLeaf2, "NexGen Nx586(133)", 0},
        {VendorNexGen, 0x502, NoFeatures, 0, NoLeaf2, "NexGen Nx586", 0},
        {VendorNexGen, 0x514, NoFeatures, 0, NoLeaf2, "NexGen Nx586", 0},
        // every other vendor, MMX set
        {VendorIntelOrOther, 0x543, Mmx, 0, NoLeaf2, "Intel MMX Technology Pentium Processor(166/200)", 0},
        {VendorIbm, 0x54F, MmxSse, 0, NoLeaf2, "Intel MMX Technology Pentium Processor(166/200)", 0},
        {VendorIntelOrOther, 0x581, Mmx, 0, NoLeaf2, "Intel MMX Technology Pentium Processor", 0},
        {VendorUmc, 0x500, Mmx, 0, NoLeaf2, "Intel MMX Technology Pentium Processor", 0},
        // every other vendor, MMX clear
        {VendorIntelOrOther, 0x500, NoFeatures, 0, NoLeaf2, "Intel Pentium Processor(60/66) with FPU bug", 0},
        {VendorIntelOrOther, 0x50F, Sse, 0, NoLeaf2, "Intel Pentium Processor(60/66) with FPU bug", 0},
        {VendorIntelOrOther, 0x510, NoFeatures, 0, NoLeaf2, "Intel Pentium Processor(60/66)", 0},
        {VendorIntelOrOther, 0x512, NoFeatures, 0, NoLeaf2, "Intel Pentium Processor(60/66)", 0},
        {VendorIntelOrOther, 0x513, NoFeatures, 0, NoLeaf2, "Intel Pentium Processor(60/66) with FPU bug", 0},
        {VendorIntelOrOther, 0x515, NoFeatures, 0, NoLeaf2, "Intel Pentium Processor(60/66) with FPU bug", 0},
        {VendorIntelOrOther, 0x51A, NoFeatures, 0, NoLeaf2, "Intel Pentium ODP (PODP5V133)(120/133)", 0},
        {VendorIntelOrOther, 0x516, NoFeatures, 0, NoLeaf2, "Intel Pentium Processor(60/66)", 0},
        {VendorIntelOrOther, 0x519, NoFeatures, 0, NoLeaf2, "Intel Pentium Processor(60/66)", 0},
        {VendorIntelOrOther, 0x51B, NoFeatures, 0, NoLeaf2, "Intel Pentium Processor(60/66)", 0},
        {VendorIntelOrOther, 0x51F, NoFeatures, 0, NoLeaf2, "Intel Pentium Processor(60/66)", 0},
        {VendorIntelOrOther, 0x521, NoFeatures, 0, NoLeaf2,
         "Intel Pentium Processor(75/90/100/120/133/150/166/200) with FPU bug", 0},
        {VendorIntelOrOther, 0x522, NoFeatures, 0, NoLeaf2,
         "Intel Pentium Processor(75/90/100/120/133/150/166/200) with FPU bug", 0},
        {VendorIntelOrOther, 0x524, NoFeatures, 0, NoLeaf2,
         "Intel Pentium Processor(75/90/100/120/133/150/166/200) with FPU bug", 0},
        {VendorIntelOrOther, 0x525, NoFeatures, 0, NoLeaf2,
         "Intel Pentium Processor(75/90/100/120/133/150/166/200)", 0},
        {VendorIntelOrOther, 0x526, NoFeatures, 0, NoLeaf2, "Intel Pentium Processor(75/90/100/120)", 0},
        {VendorIntelOrOther, 0x52B, NoFeatures, 0, NoLeaf2, "Intel Pentium Processor(120/133)", 0},
        {VendorIntelOrOther, 0x52C, NoFeatures, 0, NoLeaf2,
         "Intel Pentium Processor(133/150/166/200)/ODP (PODP3V125/150/166)", 0},
        {VendorIntelOrOther, 0x520, NoFeatures, 0, NoLeaf2, "Intel Pentium Processor", 0},
        {VendorIntelOrOther, 0x523, NoFeatures, 0, NoLeaf2, "Intel Pentium Processor", 0},
        {VendorIntelOrOther, 0x527, NoFeatures, 0, NoLeaf2, "Intel Pentium Processor", 0},
        {VendorIntelOrOther, 0x52A, NoFeatures, 0, NoLeaf2, "Intel Pentium Processor", 0},
        {VendorIntelOrOther, 0x52D, NoFeatures, 0, NoLeaf2, "Intel Pentium Processor", 0},
        {VendorIntelOrOther, 0x52F, NoFeatures, 0, NoLeaf2, "Intel Pentium Processor", 0},
        {VendorIntelOrOther, 0x530, NoFeatures, 0, NoLeaf2, "Intel Pentium Processor", 0},
        {VendorIntelOrOther, 0x590, NoFeatures, 0, NoLeaf2, "Intel Pentium Processor", 0},
        {VendorIntelOrOther, 0x5FF, NoFeatures, 0, NoLeaf2, "Intel Pentium Processor", 0},
    };
    ExpectSignatureNames(cases);
}

// Cyrix and Centaur are settled first, Centaur without regard to model or cache descriptors.
// Elsewhere models 0, 1, 3 and 6 have names by stepping with a general name behind them. Models 2
// and 4 use the feature rule, which asks for MMX first: without it the answer is Pentium Pro, even
// when SSE is set (0x64F); MMX alone gives Pentium II; MMX with SSE gives Pentium III.
TEST(NameBySignature, Family6ByVendorThenModelStepping) {
    static const SignatureCase cases[] = {
        // Cyrix, Centaur
        {VendorCyrix, 0x600, Mmx, 0, NoLeaf2, "Cyrix-M2(300GP/333GP/350GP/400GP)/6x86MX(PR166/200/233/266)",
         0},
        {VendorCyrixWithBrand, 0x601, Mmx, 0, NoLeaf2,
         "Cyrix-M2(300GP/333GP/350GP/400GP)/6x86MX(PR166/200/233/266)", 0},
        {VendorCyrix, 0x620, Mmx, 0, NoLeaf2, "Cyrix 6x86", 0},
        {VendorCentaur, 0x695, MmxSse, 0, NoLeaf2, "WinChip", 0},
        {VendorCentaur, 0x6F2, MmxSse, 0, Unified1Mb, "WinChip", 0},
        // every other vendor: Pentium Pro
        {VendorIntelOrOther, 0x600, NoFeatures, 0, NoLeaf2, "Pentium Pro(133)", 0},
        {VendorIntelOrOther, 0x60F, NoFeatures, 0, NoLeaf2, "Pentium Pro(133)", 0},
        {VendorIntelOrOther, 0x611, NoFeatures, 0, NoLeaf2, "Intel Pentium Pro Processor(150)", 0},
        {VendorIntelOrOther, 0x612, NoFeatures, 0, NoLeaf2, "Intel Pentium Pro Processor(150)", 0},
        {VendorIntelOrOther, 0x616, NoFeatures, 0, NoLeaf2, "Intel Pentium Pro Processor(166/180/200)", 0},
        {VendorIntelOrOther, 0x617, NoFeatures, 0, NoLeaf2, "Intel Pentium Pro Processor(166/180/200)", 0},
        {VendorIntelOrOther, 0x619, NoFeatures, 0, NoLeaf2, "Intel Pentium Pro Processor(166/180/200)", 0},
        {VendorIntelOrOther, 0x610, NoFeatures, 0, NoLeaf2, "Intel Pentium Pro Processor", 0},
        {VendorIntelOrOther, 0x613, NoFeatures, 0, NoLeaf2, "Intel Pentium Pro Processor", 0},
        {VendorIntelOrOther, 0x615, NoFeatures, 0, NoLeaf2, "Intel Pentium Pro Processor", 0},
        {VendorIntelOrOther, 0x618, NoFeatures, 0, NoLeaf2, "Intel Pentium Pro Processor", 0},
        {VendorIntelOrOther, 0x61A, NoFeatures, 0, NoLeaf2, "Intel Pentium Pro Processor", 0},
        {VendorIntelOrOther, 0x61F, NoFeatures, 0, NoLeaf2, "Intel Pentium Pro Processor", 0},
        // Pentium II, model 3
        {VendorIntelOrOther, 0x633, Mmx, 0, NoLeaf2, "Intel Pentium II Processor(233/266/300)", 0},
        {VendorIntelOrOther, 0x634, Mmx, 0, NoLeaf2, "Intel Pentium II Processor(233/266/300)", 0},
        {VendorIntelOrOther, 0x630, Mmx, 0, NoLeaf2, "Intel Pentium II Processor", 0},
        {VendorIntelOrOther, 0x632, Mmx, 0, NoLeaf2, "Intel Pentium II Processor", 0},
        {VendorIntelOrOther, 0x635, Mmx, 0, NoLeaf2, "Intel Pentium II Processor", 0},
        {VendorIntelOrOther, 0x63F, Mmx, 0, NoLeaf2, "Intel Pentium II Processor", 0},
        // Celeron and mobile Pentium II, model 6
        {VendorIntelOrOther, 0x660, Mmx, 0, NoLeaf2, "Intel Celeron Processor(300A/333/366/400/433) [SEPP]",
         0},
        {VendorIntelOrOther, 0x665, Mmx, 0, NoLeaf2,
         "Intel Celeron Processor(300A/333/366/400/433/466) [PPGA]", 0},
        {VendorIntelOrOther, 0x66A, Mmx, 0, NoLeaf2, "Intel Mobile Pentium II(266/300/333/366/400)", 0},
        {VendorIntelOrOther, 0x661, Mmx, 0, NoLeaf2, "Intel Celeron Processor", 0},
        {VendorIntelOrOther, 0x66D, Mmx, 0, NoLeaf2, "Intel Celeron Processor", 0},
        // models 2 and 4: the feature rule
        {VendorIntelOrOther, 0x620, NoFeatures, 0, NoLeaf2, "Intel Pentium Pro Processor", 0},
        {VendorIntelOrOther, 0x64F, Sse, 0, NoLeaf2, "Intel Pentium Pro Processor", 0},
        {VendorIntelOrOther, 0x623, Mmx, 0, NoLeaf2, "Intel Pentium II/Celeron/Xeon Processor", 0},
        {VendorIntelOrOther, 0x640, MmxSse, 0, NoLeaf2, "Intel Pentium III/Pentium III Xeon Processor", 0},
    };
    ExpectSignatureNames(cases);
}

// These two models need leaf 2 as well as the signature. The signature 0x652 shows the order on
// model 5: with 0x40 in the list it is a Celeron, even beside 0x44; with 0x44 alone it is the Xeon
// (400); with neither, the general Pentium II name. Model 7 does not ask for 0x40, so NoL2Cache
// leaves its ordinary name. For 0x50654 the byte that counts is 0x54, a stepping without a name of
// its own.
TEST(NameBySignature, Family6Models5And7AskTheCacheDescriptors) {
    static const SignatureCase cases[] = {
        // model 5: 0x40 first, then 0x44 or 0x45, then the model-stepping byte
        {VendorIntelOrOther, 0x651, Mmx, 0, NoL2Cache, "Intel Celeron Processor(266/300) [SEPP]", 0},
        {VendorIntelOrOther, 0x652, Mmx, 0, NoL2AndUnified, "Intel Celeron Processor(266/300) [SEPP]", 0},
        {VendorIntelOrOther, 0x652, Mmx, 0, Unified1Mb, "Intel Pentium II Xeon Processor(400)", 0},
        {VendorIntelOrOther, 0x653, Mmx, 0, Unified2Mb, "Intel Pentium II Xeon Processor(400/450)", 0},
        {VendorIntelOrOther, 0x653, Mmx, 0, Unified1Mb, "Intel Pentium II Xeon Processor(400/450)", 0},
        {VendorIntelOrOther, 0x650, Mmx, 0, Unified1Mb, "Intel Pentium II Xeon Processor", 0},
        {VendorIntelOrOther, 0x655, Mmx, 0, Unified2Mb, "Intel Pentium II Xeon Processor", 0},
        {VendorIntelOrOther, 0x650, Mmx, 0, Unified512K,
         "Intel Pentium II(266/333)/Mobile Pentium II(233/266) Processor", 0},
        {VendorIntelOrOther, 0x651, Mmx, 0, Unified512K, "Intel Pentium II Processor(300/333/350/400)", 0},
        {VendorIntelOrOther, 0x652, Mmx, 0, Unified512K, "Intel Pentium II/Pentium II Xeon Processor", 0},
        // leaf 0 names leaf 1 as the highest: no descriptor answers yes
        {VendorIntelOrOther, 0x651, Mmx, 0, NoLeaf2, "Intel Pentium II Processor(300/333/350/400)", 0},
        {VendorIntelOrOther, 0x653, Mmx, 0, NoLeaf2, "Intel Pentium II/Pentium II Xeon Processor", 0},
        // the extended model never takes part
        {VendorIntelOrOther, 0x50654, MmxSse, 0, Unified512K, "Intel Pentium II/Pentium II Xeon Processor",
         0},
        // model 7: 0x44 or 0x45
        {VendorIntelOrOther, 0x672, MmxSse, 0, Unified1Mb, "Intel Pentium III Xeon Processor", 0},
        {VendorIntelOrOther, 0x673, MmxSse, 0, Unified2Mb, "Intel Pentium III Xeon Processor", 0},
        {VendorIntelOrOther, 0x673, MmxSse, 0, Unified512K, "Intel Pentium III/Pentium III Xeon Processor",
         0},
        {VendorIntelOrOther, 0x677, MmxSse, 0, NoL2Cache, "Intel Pentium III/Pentium III Xeon Processor", 0},
        {VendorIntelOrOther, 0x67F, MmxSse, 0, NoLeaf2, "Intel Pentium III/Pentium III Xeon Processor", 0},
    };
    ExpectSignatureNames(cases);
}

// The low byte of leaf 1 EBX picks the name, and the signature only settles the indexes with two
// meanings, such as 3: 0x6B1 is a Celeron, 0x6B4 a Pentium III Xeon. When the index has no name,
// the feature rule supplies one but the index is still returned, so index 5 comes back with the
// Pentium II text. The last row shows that the AMD class gets the same treatment.
TEST(NameBySignature, Family6Models8To15TryTheBrandIndexFirst) {
    static const SignatureCase cases[] = {
        {VendorIntelOrOther, 0x683, MmxSse, 0x02, NoLeaf2, "Intel Pentium III Processor", 2},
        {VendorIntelOrOther, 0x686, MmxSse, 0x01, NoLeaf2, "Intel Celeron Processor", 1},
        {VendorIntelOrOther, 0x6B1, MmxSse, 0x03, NoLeaf2, "Intel Celeron Processor", 3},
        {VendorIntelOrOther, 0x6B4, MmxSse, 0x03, NoLeaf2, "Intel Pentium III Xeon", 3},
        {VendorIntelOrOther, 0x6B1, MmxSse, 0x04, NoLeaf2, "Intel Pentium III Processor", 4},
        {VendorIntelOrOther, 0x6B4, MmxSse, 0x00020806, NoLeaf2, "Mobile Intel Pentium III Processor-M", 6},
        // no name for the index: the feature rule, with the index kept
        {VendorIntelOrOther, 0x686, MmxSse, 0x00, NoLeaf2, "Intel Pentium III/Pentium III Xeon Processor", 0},
        {VendorIntelOrOther, 0x6F6, Mmx, 0x05, NoLeaf2, "Intel Pentium II/Celeron/Xeon Processor", 5},
        {VendorIntelOrOther, 0x695, NoFeatures, 0x0D, NoLeaf2, "Intel Pentium Pro Processor", 13},
        {VendorIntelOrOther, 0x6D6, MmxSse, 0x16, NoLeaf2, "Intel Pentium III/Pentium III Xeon Processor",
         0x16},
        {VendorIntelOrOther, 0x106A4, MmxSse, 0x00100800, NoLeaf2,
         "Intel Pentium III/Pentium III Xeon Processor", 0},
        // any vendor but Cyrix and Centaur
        {VendorAmd, 0x681, MmxSse, 0x0A, NoLeaf2, "Intel Celeron Processor", 10},
    };
    ExpectSignatureNames(cases);
}

// Differs from family 6 in its fallback: an index without a name leads to "Intel Pentium 4
// Processor", whatever the features. Indexes 11 and 14 change meaning at 0xF13. The row with
// 0x20F12 would be an MP by its low 16 bits, 0xF12, but the full number lies above 0xF13, so it is
// the plain Xeon.
TEST(NameBySignature, Family15TriesTheBrandIndexThenNamesAPentium4) {
    static const SignatureCase cases[] = {
        {VendorIntelOrOther, 0xF0A, MmxSse, 0x08, NoLeaf2, "Intel Pentium 4 Processor", 8},
        {VendorIntelOrOther, 0xF24, MmxSse, 0x09, NoLeaf2, "Intel Pentium 4 Processor", 9},
        {VendorIntelOrOther, 0xF12, MmxSse, 0x0B, NoLeaf2, "Intel Xeon Processor MP", 11},
        {VendorIntelOrOther, 0xF13, MmxSse, 0x0B, NoLeaf2, "Intel Xeon Processor", 11},
        {VendorIntelOrOther, 0xF12, MmxSse, 0x0E, NoLeaf2, "Intel Xeon Processor", 14},
        {VendorIntelOrOther, 0xF13, MmxSse, 0x0E, NoLeaf2, "Intel Pentium 4 Processor-M", 14},
        {VendorIntelOrOther, 0xF29, MmxSse, 0x0C, NoLeaf2, "Intel Xeon Processor MP", 12},
        {VendorIntelOrOther, 0xF29, MmxSse, 0x0F, NoLeaf2, "Mobile Intel Celeron Processor", 15},
        // the whole signature counts in the comparison: above 0xF13 with the extended family
        {VendorIntelOrOther, 0x20F12, MmxSse, 0x0B, NoLeaf2, "Intel Xeon Processor", 11},
        // no name for the index
        {VendorIntelOrOther, 0xF29, MmxSse, 0x00, NoLeaf2, "Intel Pentium 4 Processor", 0},
        {VendorIntelOrOther, 0xF41, MmxSse, 0x05, NoLeaf2, "Intel Pentium 4 Processor", 5},
        {VendorIntelOrOther, 0xF41, MmxSse, 0x10, NoLeaf2, "Intel Pentium 4 Processor", 16},
        // any vendor class
        {VendorAmd, 0xF4A, MmxSse, 0x00, NoLeaf2, "Intel Pentium 4 Processor", 0},
        {VendorCyrix, 0xF00, NoFeatures, 0x07, NoLeaf2, "Mobile Intel Celeron Processor", 7},
    };
    ExpectSignatureNames(cases);
}

// Type 1 in front of family 5 or 6 leads to lists of their own, which the vendor class does not
// influence: AMD and Cyrix rows get Intel names. In 0x15 the MMX bit comes before the model, so
// 0x1544 has one name with MMX and another without. In 0x16 the rows without MMX, one of them with
// SSE, are Pentium Pro; MMX gives Pentium II, and MMX with SSE Pentium III. The brand index is not
// consulted, so 0 is returned.
TEST(NameBySignature, OverDriveTables) {
    static const SignatureCase cases[] = {
        // type-family byte 0x15
        {VendorIntelOrOther, 0x1544, Mmx, 0, NoLeaf2, "Intel MMX Pentium ODP for Pentium(75/90/100/120/133)",
         0},
        {VendorIntelOrOther, 0x1531, Mmx, 0, NoLeaf2, "Intel MMX Pentium ODP", 0},
        {VendorIntelOrOther, 0x1500, Mmx, 0, NoLeaf2, "Intel MMX Pentium ODP", 0},
        {VendorIntelOrOther, 0x1510, NoFeatures, 0, NoLeaf2, "Intel Pentium ODP for Pentium(60/66)", 0},
        {VendorIntelOrOther, 0x152C, NoFeatures, 0, NoLeaf2,
         "Intel Pentium ODP for Pentium(75/90/100/120/133)", 0},
        {VendorIntelOrOther, 0x1531, NoFeatures, 0, NoLeaf2, "Intel Pentium ODP for i486 (PODP5V63)", 0},
        {VendorIntelOrOther, 0x1532, NoFeatures, 0, NoLeaf2, "Intel Pentium ODP for i486 (PODP5V83)", 0},
        {VendorIntelOrOther, 0x1530, NoFeatures, 0, NoLeaf2, "Intel Pentium ODP for i486", 0},
        {VendorIntelOrOther, 0x1533, NoFeatures, 0, NoLeaf2, "Intel Pentium ODP for i486", 0},
        {VendorIntelOrOther, 0x1543, NoFeatures, 0, NoLeaf2, "Intel Pentium ODP (PODPMT60X180/200)", 0},
        {VendorIntelOrOther, 0x1544, NoFeatures, 0, NoLeaf2, "Intel Pentium ODP (PODPMT60X150/166)", 0},
        {VendorIntelOrOther, 0x1540, NoFeatures, 0, NoLeaf2, "Intel Pentium ODP", 0},
        {VendorIntelOrOther, 0x1500, NoFeatures, 0, NoLeaf2, "Intel Pentium ODP", 0},
        {VendorIntelOrOther, 0x1557, NoFeatures, 0, NoLeaf2, "Intel Pentium ODP", 0},
        {VendorIntelOrOther, 0x15F0, NoFeatures, 0, NoLeaf2, "Intel Pentium ODP", 0},
        {VendorAmd, 0x1532, NoFeatures, 0, NoLeaf2, "Intel Pentium ODP for i486 (PODP5V83)", 0},
        // type-family byte 0x16
        {VendorIntelOrOther, 0x1633, NoFeatures, 0, NoLeaf2, "Intel Pentium Pro ODP", 0},
        {VendorIntelOrOther, 0x1633, Sse, 0, NoLeaf2, "Intel Pentium Pro ODP", 0},
        {VendorIntelOrOther, 0x1653, Mmx, 0, NoLeaf2, "Intel Pentium II ODP", 0},
        {VendorCyrix, 0x1683, MmxSse, 0, NoLeaf2, "Intel Pentium III ODP", 0},
    };
    ExpectSignatureNames(cases);
}

// The last resort looks at the hexadecimal digit in bits 12 to 15 as a whole. A 1 there gives
// "不明なODP", a 2 "Dual Processor", and other values "不明". The IBM row 0xA500 tells the digit from
// the two type bits: bits 12 and 13 hold 2, yet bit 15 is set too, so the answer is "不明". The
// comparison is byte for byte, so this source and the one with the names have to be compiled to
// the same text encoding.
TEST(NameBySignature, SignaturesNoTableCoversFallBackByProcessorType) {
    static const SignatureCase cases[] = {
        // processor type 2: no type-family byte 0x2x is in the table
        {VendorIntelOrOther, 0x2633, Mmx, 0, NoLeaf2, "Dual Processor", 0},
        {VendorIntelOrOther, 0x2543, Mmx, 0, NoLeaf2, "Dual Processor", 0},
        {VendorIntelOrOther, 0x2F12, MmxSse, 0x0B, NoLeaf2, "Dual Processor", 0},
        // processor type 1 beside 0x14 to 0x16
        {VendorIntelOrOther, 0x1033, NoFeatures, 0, NoLeaf2, "不明なODP", 0},
        {VendorIntelOrOther, 0x1380, NoFeatures, 0, NoLeaf2, "不明なODP", 0},
        {VendorIntelOrOther, 0x1700, NoFeatures, 0, NoLeaf2, "不明なODP", 0},
        {VendorIntelOrOther, 0x1F00, NoFeatures, 0, NoLeaf2, "不明なODP", 0},
        // families 7 to 14, type 3 and the reserved bits
        {VendorIntelOrOther, 0x0700, NoFeatures, 0, NoLeaf2, "不明", 0},
        {VendorCentaur, 0x307B1, MmxSse, 0, NoLeaf2, "不明", 0},
        {VendorIntelOrOther, 0x0E00, NoFeatures, 0, NoLeaf2, "不明", 0},
        {VendorIntelOrOther, 0x3000, NoFeatures, 0, NoLeaf2, "不明", 0},
        {VendorIntelOrOther, 0x3F00, NoFeatures, 0, NoLeaf2, "不明", 0},
        {VendorIntelOrOther, 0x4000, NoFeatures, 0, NoLeaf2, "不明", 0},
        {VendorIntelOrOther, 0x8500, NoFeatures, 0, NoLeaf2, "不明", 0},
        {VendorIbm, 0xA300, NoFeatures, 0, NoLeaf2, "不明", 0},
        {VendorIbm, 0xA500, NoFeatures, 0, NoLeaf2, "不明", 0},
        {VendorIntelOrOther, 0xFF00, NoFeatures, 0, NoLeaf2, "不明", 0},
    };
    ExpectSignatureNames(cases);
}

// Sweeps all 65536 values of the low 16 bits for each class with every mix of the MMX and SSE
// bits, to prove that some table or fallback always gives a text. Which text it is belongs to the
// tests above.
TEST(NameBySignature, NamesEverySignatureOfEveryVendor) {
    // Once is enough here, unlike in ExpectSignatureNames: the four fields written in the
    // innermost loop are set anew on each pass, and the others, the descriptors among them, stay
    // cleared throughout.
    ClearCpuidSnapshot(Snapshot);
    const std::uint32_t featureSets[] = {NoFeatures, Mmx, Sse, MmxSse};
    // Relies on the class values running without gaps from VendorUnset to VendorNexGen. A class
    // added after VendorNexGen would not be visited until this bound is moved.
    for (std::uint8_t vendor = VendorUnset; vendor <= VendorNexGen; ++vendor) {
        // The counter has to be wider than 16 bits. A 16-bit one would wrap from 0xFFFF to 0 and
        // the condition would stay true for good.
        for (std::uint32_t signature = 0; signature <= 0xFFFF; ++signature) {
            for (std::uint32_t features : featureSets) {
                Snapshot.VendorClass = vendor;
                Snapshot.Signature = signature;
                Snapshot.StandardFeatures = features;
                // Ties the brand index to the model-stepping byte, so all 256 indexes occur
                // without a further loop. Each signature meets one index: 0xF12 is tried with
                // 0x12, not with the others.
                Snapshot.Leaf1Ebx = signature & 0xFF;
                const char* name = NameBySignature(Snapshot).Name;
                // The empty text matters as much as null, because NameByBrandIndex answers with it
                // for an index that has no name. It would turn up here if the tables passed it on
                // instead of falling back.
                if (name == nullptr || *name == '\0') {
                    // The class is widened because a byte would print as a character. std::hex
                    // stays in force for the rest of the message, so the features are printed in
                    // hexadecimal too.
                    ADD_FAILURE() << "no name for class " << unsigned{vendor} << ", signature " << std::hex
                                  << signature << ", features " << features;
                    // Stops at the first gap. A fault that affects a whole class could otherwise
                    // report up to 262144 failures, 65536 signatures times 4 feature sets.
                    return;
                }
            }
        }
    }
}

// Calls the lookup directly, so the answer for "no name" can be seen: an empty string and not
// null, which the tables have to turn into a name of their own. Index 3 tests for equality with
// 0x6B1, so both neighbours 0x6B0 and 0x6B4 differ from it. Indexes 11 and 14 test for an order,
// with the change at 0xF13. The row with 0xFFFFFFFF shows that the comparison is unsigned, since
// as a signed -1 it would fall below the limit.
TEST(NameByBrandIndex, EveryIndexWithItsSignatureComparisons) {
    static const struct {
        std::uint8_t Index;
        std::uint32_t Signature;
        const char* Name;
    } cases[] = {
        {0, 0x686, ""},
        {1, 0x686, "Intel Celeron Processor"},
        {2, 0x683, "Intel Pentium III Processor"},
        {3, 0x6B1, "Intel Celeron Processor"},
        {3, 0x6B0, "Intel Pentium III Xeon"},
        {3, 0x6B4, "Intel Pentium III Xeon"},
        {3, 0x106B1, "Intel Pentium III Xeon"},  // all 32 bits compared
        {4, 0x6B1, "Intel Pentium III Processor"},
        {5, 0x6B1, ""},
        {6, 0x6B4, "Mobile Intel Pentium III Processor-M"},
        {7, 0x6B4, "Mobile Intel Celeron Processor"},
        {8, 0xF0A, "Intel Pentium 4 Processor"},
        {9, 0xF24, "Intel Pentium 4 Processor"},
        {10, 0xF24, "Intel Celeron Processor"},
        {11, 0x000, "Intel Xeon Processor MP"},
        {11, 0xF12, "Intel Xeon Processor MP"},
        {11, 0xF13, "Intel Xeon Processor"},
        {11, 0xF25, "Intel Xeon Processor"},
        {12, 0xF25, "Intel Xeon Processor MP"},
        {13, 0xF25, ""},
        {14, 0xF12, "Intel Xeon Processor"},
        {14, 0xF13, "Intel Pentium 4 Processor-M"},
        {14, 0xFFFFFFFF, "Intel Pentium 4 Processor-M"},
        {15, 0xF27, "Mobile Intel Celeron Processor"},
        {16, 0xF27, ""},
        {0x12, 0x695, ""},
        {0x80, 0xF27, ""},
        {0xFF, 0xF27, ""},
    };
    for (const auto& row : cases) {
        // Built with a Message so that the signature can be shown in hexadecimal; the index is
        // widened for the stream, or it would appear as a character.
        SCOPED_TRACE(testing::Message() << unsigned{row.Index} << " " << std::hex << row.Signature);
        EXPECT_STREQ(NameByBrandIndex(row.Index, row.Signature), row.Name);
    }
}

// The whole text has to match, with case and blanks, before a vendor gets its class; everything
// else falls into VendorIntelOrOther, so "GenuineIntel" and "HygonGenuine" end up together. The
// extended leaf makes a difference for Cyrix: from 0x80000004, the last of the three brand-string
// leaves, the class becomes VendorCyrixWithBrand.
TEST(ClassifyVendor, ExactTextsInDispatchOrder) {
    static const struct {
        // Twelve characters in each row, the length of the vendor text in leaf 0, so a comparison
        // of twelve bytes stays inside the literal. Keep to that length in new rows. The last row
        // consists of zero bytes, so its trace line shows nothing after the file position.
        const char* Vendor;
        std::uint32_t HighestExtendedLeaf;
        std::uint8_t Class;
    } cases[] = {
        {"CyrixInstead", 0, VendorCyrix},
        {"CyrixInstead", 0x80000003, VendorCyrix},
        {"CyrixInstead", 0x80000004, VendorCyrixWithBrand},
        {"CyrixInstead", 0x80000005, VendorCyrixWithBrand},
        {"         IBM", 0x80000004, VendorIbm},
        {"AuthenticAMD", 0x80000008, VendorAmd},
        {"CentaurHauls", 0, VendorCentaur},
        {"UMC UMC UMC ", 0, VendorUmc},
        {"NexGenDriven", 0, VendorNexGen},
        {"GenuineIntel", 0x80000008, VendorIntelOrOther},
        // near misses: case, blanks and other makers' texts
        {"cyrixinstead", 0, VendorIntelOrOther},
        {"AuthenticAMd", 0, VendorIntelOrOther},
        {"IBM         ", 0, VendorIntelOrOther},
        {"UMC UMC UMCx", 0, VendorIntelOrOther},
        {"Geode by NSC", 0x80000005, VendorIntelOrOther},
        {"HygonGenuine", 0x8000001F, VendorIntelOrOther},
        {"\0\0\0\0\0\0\0\0\0\0\0\0", 0, VendorIntelOrOther},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Vendor);
        EXPECT_EQ(ClassifyVendor(row.Vendor, row.HighestExtendedLeaf), row.Class);
    }
}

// NameX86Processor from the processor's own leaves.
struct X86Case {
    // Shown in the trace when the row fails, so it should say what sets the row apart from the
    // others in its table.
    const char* Label;
    const char* Vendor;
    // Goes into EAX of leaf 0x80000000. It is independent of Brand, so a row can offer a brand
    // text while claiming not to have the leaves for it, and so show whether naming asks.
    std::uint32_t HighestExtendedLeaf;
    std::uint32_t Signature;
    std::uint32_t Features;
    std::uint32_t Leaf1Ebx;
    // The text the processor holds, blanks included, while Name is the text that has to be shown.
    // They are equal where the brand string wins without a change, and differ where the tables win
    // or leading blanks are dropped.
    const char* Brand;
    const char* Name;
    std::uint8_t VendorClass;
};

// Takes a pointer and a count, so the count has to belong to the same table; the callers derive it
// by dividing the size of the array by that of its first element. That works on the array itself
// but not on a pointer to it.
void ExpectX86Names(const X86Case* cases, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        const X86Case& row = cases[i];
        SCOPED_TRACE(row.Label);
        // A new processor for every row, so that leaves set for one row cannot answer for the
        // next.
        FakeProcessor processor;
        processor.SetVendor(1, row.Vendor);
        processor.SetSignature(row.Signature, row.Leaf1Ebx, row.Features);
        processor.SetLeaf(0x80000000, {row.HighestExtendedLeaf, 0, 0, 0});
        processor.SetBrandString(row.Brand);

        // The processor type is the same 586 for all rows, so a difference between two names comes
        // from the leaves set above.
        EXPECT_STREQ(NameOnProcessor(586).Name, row.Name);
        // Has to follow the naming call, which fills the snapshot. Checking the class as well
        // tells a wrong vendor decision from a wrong table entry.
        EXPECT_EQ(Snapshot.VendorClass, row.VendorClass);
    }
}

// Cyrix shows its brand string only in the class with the brand leaves. AMD switches on the
// signature instead: 0x50F gives the table name "AMD-K5" and 0x510 the brand string, and no
// extended leaf is required for it. In the Intel class a family field of 15 is enough whatever the
// type, so 0x1F00 shows its brand string here although the tables alone call it "不明なODP".
TEST(NameX86Processor, VendorDecidesBetweenBrandStringAndTables) {
    static const X86Case cases[] = {
        {"Cyrix with leaf 0x80000004", "CyrixInstead", 0x80000004, 0x540, Mmx, 0, "Cyrix MediaGXtm",
         "Cyrix MediaGXtm", VendorCyrixWithBrand},
        {"Cyrix with leaf 0x80000005", "CyrixInstead", 0x80000005, 0x600, Mmx, 0, "Cyrix MII", "Cyrix MII",
         VendorCyrixWithBrand},
        {"Cyrix up to leaf 0x80000003", "CyrixInstead", 0x80000003, 0x540, Mmx, 0, "Cyrix MediaGXtm",
         "Cyrix GX M", VendorCyrix},
        {"Cyrix without extended leaves", "CyrixInstead", 0, 0x600, Mmx, 0, "",
         "Cyrix-M2(300GP/333GP/350GP/400GP)/6x86MX(PR166/200/233/266)", VendorCyrix},
        {"IBM", "         IBM", 0x80000004, 0x480, 0, 0, "IBM Blue Lightning", "IBM486", VendorIbm},
        {"AMD below 0x510", "AuthenticAMD", 0x80000005, 0x50F, 0, 0, "AMD-K5(tm) Processor", "AMD-K5",
         VendorAmd},
        {"AMD at 0x510", "AuthenticAMD", 0x80000005, 0x510, 0, 0, "AMD-K5(tm) Processor",
         "AMD-K5(tm) Processor", VendorAmd},
        {"AMD 486", "AuthenticAMD", 0, 0x4F4, 0, 0, "", "Am486DX4/Am5x86", VendorAmd},
        // the threshold takes all 32 bits, unsigned: neither the low 16 bits
        // (0x0400) nor a negative number decides
        {"AMD 0x00010400", "AuthenticAMD", 0x80000008, 0x00010400, 0, 0, "AMD Future Processor",
         "AMD Future Processor", VendorAmd},
        {"AMD with bit 31 of the signature set", "AuthenticAMD", 0x80000008, 0x80000400, 0, 0,
         "AMD Odd Processor", "AMD Odd Processor", VendorAmd},
        {"AMD with extended family", "AuthenticAMD", 0x80000008, 0x00A60F12, MmxSse, 0, "AMD Ryzen",
         "AMD Ryzen", VendorAmd},
        {"AMD brand whether leaf 0x80000004 exists or not", "AuthenticAMD", 0, 0x612, Mmx, 0, "AMD-K7(tm)",
         "AMD-K7(tm)", VendorAmd},
        {"Centaur with a brand string", "CentaurHauls", 0x80000005, 0x587, Mmx, 0, "IDT WinChip 2-3D",
         "WinChip 2(180/200/225/240)", VendorCentaur},
        {"UMC", "UMC UMC UMC ", 0, 0x423, 0, 0, "", "UMC U5S/SX/SD", VendorUmc},
        {"NexGen", "NexGenDriven", 0, 0x504, 0, 0, "", "NexGen Nx586(120)", VendorNexGen},
        {"Intel family 15", "GenuineIntel", 0x80000004, 0xF24, MmxSse, 0x09, "Intel(R) Pentium(R) 4 CPU",
         "Intel(R) Pentium(R) 4 CPU", VendorIntelOrOther},
        {"Intel family 15, OverDrive type", "GenuineIntel", 0x80000004, 0x1F00, MmxSse, 0,
         "Intel(R) Pentium(R) 4", "Intel(R) Pentium(R) 4", VendorIntelOrOther},
        {"Intel family 6 with a brand string", "GenuineIntel", 0x80000008, 0x6F6, MmxSse, 0,
         "Intel(R) Core(TM)2 CPU", "Intel(R) Core(TM)2 CPU", VendorIntelOrOther},
        {"another maker, family 5", "GenuineTMx86", 0x80000006, 0x543, Mmx, 0, "Transmeta(tm) Crusoe(tm)",
         "Transmeta(tm) Crusoe(tm)", VendorIntelOrOther},
        {"another maker, family field 15", "HygonGenuine", 0x8000001F, 0x00900F02, MmxSse, 0,
         "Hygon C86 3185", "Hygon C86 3185", VendorIntelOrOther},
    };
    ExpectX86Names(cases, sizeof cases / sizeof cases[0]);
}

// Family 15 takes the brand string only in the Intel class: the other
// classes that always take the tables get the family 15 rule, brand string
// or not.
TEST(NameX86Processor, OtherClassesTakeTheFamily15RuleDespiteABrandString) {
    // The IBM row has brand index 11 and a signature of 0xF12, just below 0xF13, so it becomes a
    // Xeon MP. The Cyrix row stops at leaf 0x80000003, one short of what VendorCyrixWithBrand
    // needs, and therefore stays with the tables.
    static const X86Case cases[] = {
        {"IBM, brand index 11", "         IBM", 0x80000004, 0xF12, MmxSse, 0x0B, "IBM Future CPU",
         "Intel Xeon Processor MP", VendorIbm},
        {"Cyrix without the brand-string leaves", "CyrixInstead", 0x80000003, 0xF24, MmxSse, 0,
         "Cyrix Future CPU", "Intel Pentium 4 Processor", VendorCyrix},
        {"Centaur", "CentaurHauls", 0x80000004, 0xF41, MmxSse, 0, "VIA Future CPU",
         "Intel Pentium 4 Processor", VendorCentaur},
        {"UMC", "UMC UMC UMC ", 0x80000004, 0xF00, MmxSse, 0, "UMC Future CPU", "Intel Pentium 4 Processor",
         VendorUmc},
        {"NexGen, brand index 8", "NexGenDriven", 0x80000004, 0xF00, MmxSse, 0x08, "NexGen Future CPU",
         "Intel Pentium 4 Processor", VendorNexGen},
    };
    ExpectX86Names(cases, sizeof cases / sizeof cases[0]);
}

// Skipping moves the start of the name and leaves the rest of the text alone. For AMD from 0x510
// up nothing stands behind the brand string, so a blank one gives an empty name and not a table
// name. The last row fills all 48 bytes: six blanks go and 42 characters stay, so the end of the
// text cannot come from a zero in the brand bytes.
TEST(NameX86Processor, OnlyLeadingBlanksOfTheBrandStringAreSkipped) {
    static const X86Case cases[] = {
        {"two blanks", "GenuineIntel", 0x80000004, 0xF24, MmxSse, 0, "  Intel(R) Xeon(TM) CPU 3.06GHz",
         "Intel(R) Xeon(TM) CPU 3.06GHz", VendorIntelOrOther},
        {"blanks inside and at the end stay", "AuthenticAMD", 0x80000008, 0x600F12, MmxSse, 0,
         "   AMD FX(tm)-8150 Eight-Core Processor    ", "AMD FX(tm)-8150 Eight-Core Processor    ",
         VendorAmd},
        {"only blanks", "AuthenticAMD", 0x80000008, 0xF4A, MmxSse, 0, "                                ", "",
         VendorAmd},
        {"an empty brand string", "AuthenticAMD", 0x80000008, 0xF4A, MmxSse, 0, "", "", VendorAmd},
        {"a tab is no blank, and shows as '?'", "GenuineIntel", 0x80000004, 0xF24, MmxSse, 0, "\tIntel",
         "?Intel", VendorIntelOrOther},
        {"48 characters, no NUL", "GenuineIntel", 0x80000004, 0xF24, MmxSse, 0,
         "      Intel(R) Pentium(R) 4 CPU 1700MHz  .......", "Intel(R) Pentium(R) 4 CPU 1700MHz  .......",
         VendorIntelOrOther},
    };
    ExpectX86Names(cases, sizeof cases / sizeof cases[0]);
}

// One processor serves three captures here. Only its signature changes in between, so vendor,
// extended leaves and brand string are the same each time and the signature alone selects the
// path.
TEST(NameX86Processor, TheBrandIndexComesOnlyFromTheTablesThatConsultIt) {
    FakeProcessor processor;
    processor.SetVendor(1, "GenuineIntel");
    processor.SetLeaf(0x80000000, {0x80000004, 0, 0, 0});
    processor.SetBrandString("Intel(R) Pentium(R) 4 CPU 1.60GHz");

    // A family 15 brand-string processor is named without the index ...
    processor.SetSignature(0xF24, 0x09, MmxSse);
    // The tables would return index 9 for this signature. The 0 expected below shows that the
    // brand string was taken without asking them.
    ProcessorName name = NameOnProcessor(586);
    EXPECT_STREQ(name.Name, "Intel(R) Pentium(R) 4 CPU 1.60GHz");
    EXPECT_EQ(name.BrandIndex, 0);

    // ... the tables consult it on family 6 model 8 and above ...
    processor.SetSignature(0x6B1, 0x03, MmxSse);
    // Model 0xB with extended model 0 belongs to the tables even though a brand string is at hand.
    // Index 3 with exactly 0x6B1 makes it a Celeron, and the index is returned with the name.
    name = NameOnProcessor(586);
    EXPECT_STREQ(name.Name, "Intel Celeron Processor");
    EXPECT_EQ(name.BrandIndex, 3);
    // ... and not on the paths that do not.
    processor.SetSignature(0x543, 0x03, Mmx);
    // Family 5 with MMX is named by its model, so the index 3 in the register is passed over and 0
    // is returned.
    name = NameOnProcessor(586);
    EXPECT_STREQ(name.Name, "Intel MMX Technology Pentium Processor(166/200)");
    EXPECT_EQ(name.BrandIndex, 0);
}

// Naming reads the snapshot alone: once it is taken, no CPUID runs,
// whichever path names the processor (the tables with their leaf-2
// descriptors and brand index, or the brand string).
TEST(NameX86Processor, RunsNoCpuidOfItsOwn) {
    // One row for each source that naming draws on: cache descriptors that match, descriptors that
    // do not, the brand index, and the brand string.
    static const struct {
        const char* Label;
        std::uint32_t Signature;
        std::uint32_t Features;
        std::uint32_t Leaf1Ebx;
        std::uint32_t Leaf2Edx;
        const char* Name;
    } cases[] = {
        {"model 5 with 1 MB unified", 0x652, Mmx, 0, Unified1Mb, "Intel Pentium II Xeon Processor(400)"},
        {"model 7 without a large cache", 0x673, MmxSse, 0, Unified512K,
         "Intel Pentium III/Pentium III Xeon Processor"},
        {"model 8 with brand index 2", 0x683, MmxSse, 0x02, Unified512K, "Intel Pentium III Processor"},
        {"family 15 by its brand string", 0xF24, MmxSse, 0x09, Unified512K, "Intel(R) Pentium(R) 4 CPU"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Label);
        FakeProcessor processor;
        // The first argument is 2 here, where the other tests pass 1, because these rows go on to
        // provide result sets for leaf 2.
        processor.SetVendor(2, "GenuineIntel");
        processor.SetSignature(row.Signature, row.Leaf1Ebx, row.Features);
        // The low byte of EAX is 1, the number of runs that leaf 2 asks for, and that fits the
        // single set given. The descriptors reach the snapshot through the capture here and are
        // not written into it by hand.
        processor.SetResultSets({{0x03020101, 0, 0, row.Leaf2Edx}});
        processor.SetLeaf(0x80000000, {0x80000004, 0, 0, 0});
        processor.SetBrandString("Intel(R) Pentium(R) 4 CPU");
        // Capture and naming are called separately, not through NameOnProcessor, because the
        // counts have to be cleared between the two.
        CaptureCpuidSnapshot(Snapshot, false);
        // The capture itself runs CPUID. Without this line its leaves would still be on record and
        // the checks below would fail for every row.
        processor.ClearCounts();
        EXPECT_STREQ(NameX86Processor(Snapshot, 586).Name, row.Name);
        EXPECT_TRUE(processor.LeavesRun().empty());
        // The ID flag is how software finds out whether CPUID exists at all, so naming must not
        // repeat that test either.
        EXPECT_EQ(processor.IdFlagTests(), 0u);
    }
}

// A processor newer than the tables: the tables name it first, then its
// brand string, when it has one to show, takes the processor line.
struct NewerCase {
    // Like X86Case, but with the brand index in place of the vendor class, because here the name
    // and the index can come from different sources.
    const char* Label;
    const char* Vendor;
    std::uint32_t Signature;
    std::uint32_t Features;
    std::uint32_t Leaf1Ebx;  // byte 0 is the brand index
    // The rows mark out the accepted range: 0x80000004 and 0x8000FFFF let the brand string
    // through, 0x80000003 and 0x80010000 do not. A value beyond 0x8000FFFF is not taken as an
    // extended leaf number, although it is larger.
    std::uint32_t HighestExtendedLeaf;
    const char* Brand;
    // Either the brand string without its leading blanks or the name from the tables; comparing it
    // with Brand tells which of the two the row expects.
    const char* Name;
    std::uint8_t BrandIndex;  // what the tables set, whichever name is shown
};

// As long as the whole brand string, three leaves of 16 bytes each, so there is neither a
// character to show nor a zero to end on.
const char Blanks48[] = "                                                ";

// Runs through the four reasons for preferring the brand string, each with neighbours that must
// keep the table name. Take 0x6F6 with index 1: the tables answer "Intel Celeron Processor" and 1,
// then model 0xF lets the brand string replace the text while the 1 stays. That differs from Intel
// family 15, where the index comes back as 0. A blank or zero brand string leaves the table name
// in place, so these paths do not end in an empty name.
TEST(NameX86Processor, ProcessorsNewerThanTheTablesShowTheirBrandString) {
    static const NewerCase cases[] = {
        // a. Intel family 6: models 0 to 0xB with extended model 0, but 9, are the tables'
        {"model 8", "GenuineIntel", 0x686, MmxSse, 0x02, 0x80000004, "Intel(R) Pentium(R) III",
         "Intel Pentium III Processor", 2},
        {"model 0xA", "GenuineIntel", 0x6A0, MmxSse, 0x00, 0x80000004, "Intel(R) Pentium(R) III Xeon(TM)",
         "Intel Pentium III/Pentium III Xeon Processor", 0},
        {"model 0xB, a Tualatin with brand index 4", "GenuineIntel", 0x6B1, MmxSse, 0x04, 0x80000004,
         "Intel(R) Pentium(R) III CPU family      1266MHz", "Intel Pentium III Processor", 4},
        {"model 9", "GenuineIntel", 0x695, MmxSse, 0x12, 0x80000004,
         "Intel(R) Celeron(R) M processor         1300MHz", "Intel(R) Celeron(R) M processor         1300MHz",
         0x12},
        {"model 0xC", "GenuineIntel", 0x6C2, MmxSse, 0x00, 0x80000008,
         "Intel(R) Atom(TM) CPU  230   @ 1.60GHz", "Intel(R) Atom(TM) CPU  230   @ 1.60GHz", 0},
        {"model 0xF, with a brand index", "GenuineIntel", 0x6F6, MmxSse, 0x01, 0x80000008,
         "Intel(R) Core(TM)2 CPU         X6800  @ 2.93GHz", "Intel(R) Core(TM)2 CPU         X6800  @ 2.93GHz",
         1},
        {"extended model 1, model 0", "GenuineIntel", 0x10600, MmxSse, 0x00, 0x80000008,
         "Intel(R) Future CPU", "Intel(R) Future CPU", 0},
        {"extended model 5, model 5", "GenuineIntel", 0x50654, MmxSse, 0x00, 0x80000008,
         "Intel(R) Core(TM) i9-7900X CPU @ 3.30GHz", "Intel(R) Core(TM) i9-7900X CPU @ 3.30GHz", 0},
        {"OverDrive type, model 9", "GenuineIntel", 0x1695, MmxSse, 0x00, 0x80000004, "Intel(R) OverDrive",
         "Intel Pentium III ODP", 0},
        {"family 5, model 9", "GenuineIntel", 0x590, NoFeatures, 0x00, 0x80000008, "Intel(R) Quark",
         "Intel Pentium Processor", 0},
        // ... only with a brand string to show
        {"model 9, leaves up to 0x80000003", "GenuineIntel", 0x695, MmxSse, 0x12, 0x80000003,
         "Intel(R) Celeron(R) M processor", "Intel Pentium III/Pentium III Xeon Processor", 0x12},
        {"model 9, highest extended leaf 0x8000FFFF", "GenuineIntel", 0x695, MmxSse, 0x12, 0x8000FFFF,
         "Intel(R) Celeron(R) M processor", "Intel(R) Celeron(R) M processor", 0x12},
        {"model 9, highest extended leaf 0x80010000", "GenuineIntel", 0x695, MmxSse, 0x12, 0x80010000,
         "Intel(R) Celeron(R) M processor", "Intel Pentium III/Pentium III Xeon Processor", 0x12},
        {"model 9, a brand string of 48 blanks", "GenuineIntel", 0x695, MmxSse, 0x12, 0x80000004, Blanks48,
         "Intel Pentium III/Pentium III Xeon Processor", 0x12},
        {"model 0xE, a brand string of zeros", "GenuineIntel", 0x6E8, Mmx, 0x00, 0x80000008, "",
         "Intel Pentium II/Celeron/Xeon Processor", 0},
        // b. Centaur family 6
        {"Centaur family 6", "CentaurHauls", 0x695, MmxSse, 0x00, 0x80000006, "VIA Nehemiah", "VIA Nehemiah",
         0},
        {"Centaur family 6, leading blanks skipped, the trailing one kept", "CentaurHauls", 0x6F2, MmxSse,
         0x00, 0x80000008, "                  VIA CNA processor 1800MHz ", "VIA CNA processor 1800MHz ", 0},
        {"Centaur family 6, CR and LF as '?'", "CentaurHauls", 0x6A9, MmxSse, 0x00, 0x80000008, "VIA\r\nNano",
         "VIA??Nano", 0},
        {"Centaur family 6 without brand leaves", "CentaurHauls", 0x6F2, MmxSse, 0x00, 0, "VIA Nano",
         "WinChip", 0},
        {"Centaur family 5", "CentaurHauls", 0x587, Mmx, 0x00, 0x80000005, "IDT WinChip 2-3D",
         "WinChip 2(180/200/225/240)", 0},
        {"Centaur, OverDrive type", "CentaurHauls", 0x1695, MmxSse, 0x00, 0x80000008, "VIA OverDrive",
         "Intel Pentium III ODP", 0},
        // c. another maker's text in the Intel class
        {"another maker, family 5", "GenuineTMx86", 0x543, Mmx, 0x00, 0x80000006,
         "Transmeta(tm) Crusoe(tm) Processor TM5800", "Transmeta(tm) Crusoe(tm) Processor TM5800", 0},
        {"GenuineIntel at the same signature", "GenuineIntel", 0x543, Mmx, 0x00, 0x80000006,
         "Transmeta(tm) Crusoe(tm) Processor TM5800", "Intel MMX Technology Pentium Processor(166/200)", 0},
        {"one letter off GenuineIntel", "GenuineIntEl", 0x543, Mmx, 0x00, 0x80000004, "Clone CPU",
         "Clone CPU", 0},
        {"another maker, family 6 model 8, the brand index kept", "Virtual CPU ", 0x686, MmxSse, 0x02,
         0x80000008, "Virtual CPU @ 2.20GHz", "Virtual CPU @ 2.20GHz", 2},
        {"another maker without brand leaves", "Genuine  RDC", 0x586, Mmx, 0x00, 0, "",
         "Intel MMX Technology Pentium Processor", 0},
        {"another maker, a brand string of blanks", "Geode by NSC", 0x540, Mmx, 0x00, 0x80000005, Blanks48,
         "Intel MMX Technology Pentium Processor(166/200)", 0},
        // d. the tables' fallback "不明", but not the other two
        {"family 7", "GenuineIntel", 0x700, MmxSse, 0x00, 0x80000004, "Intel(R) Itanium(R)",
         "Intel(R) Itanium(R)", 0},
        {"Centaur family 7", "CentaurHauls", 0x307B1, MmxSse, 0x00, 0x80000008,
         "               ZHAOXIN KaiXian KX-U6780A@2.7GHz", "ZHAOXIN KaiXian KX-U6780A@2.7GHz", 0},
        {"processor type 3", "GenuineIntel", 0x3633, Mmx, 0x00, 0x80000004, "Intel(R) Pentium(R) II",
         "Intel(R) Pentium(R) II", 0},
        {"IBM, type-family byte 0xA3", "         IBM", 0xA300, NoFeatures, 0x00, 0x80000004, "IBM 486SLC",
         "IBM 486SLC", 0},
        {"family 7 without brand leaves", "GenuineIntel", 0x700, MmxSse, 0x00, 0x80000003,
         "Intel(R) Itanium(R)", "不明", 0},
        {"family 7, a brand string of blanks", "GenuineIntel", 0x700, MmxSse, 0x00, 0x80000004, "    ",
         "不明", 0},
        {"不明なODP", "GenuineIntel", 0x1033, NoFeatures, 0x00, 0x80000004, "Intel(R) OverDrive(R)",
         "不明なODP", 0},
        {"Dual Processor", "GenuineIntel", 0x2633, Mmx, 0x00, 0x80000004, "Intel(R) Pentium(R) II",
         "Dual Processor", 0},
    };
    for (const NewerCase& row : cases) {
        SCOPED_TRACE(row.Label);
        FakeProcessor processor;
        processor.SetVendor(1, row.Vendor);
        processor.SetSignature(row.Signature, row.Leaf1Ebx, row.Features);
        processor.SetLeaf(0x80000000, {row.HighestExtendedLeaf, 0, 0, 0});
        processor.SetBrandString(row.Brand);

        // The result is kept because both of its parts are checked: the text says which source
        // won, and the index shows that the tables were asked first.
        const ProcessorName name = NameOnProcessor(586);
        EXPECT_STREQ(name.Name, row.Name);
        EXPECT_EQ(name.BrandIndex, row.BrandIndex);
    }
}

// The signature 0x6F6 is one whose brand string would normally be shown, so the brand bytes are
// the only reason left for the table name.
TEST(NameX86Processor, BrandBytesAfterItsFirstZeroShowNothing) {
    // Blanks, a zero, then text: the name would end at the zero, so the
    // tables' name stays.
    FakeProcessor processor;
    processor.SetVendor(1, "GenuineIntel");
    processor.SetSignature(0x6F6, 0, MmxSse);
    processor.SetLeaf(0x80000000, {0x80000008, 0, 0, 0});
    // The leaf is set directly because a C string would end at its first zero and lose the text
    // behind it. Characters lie low byte first: the first two registers give seven blanks and the
    // zero, 0x65746E49 gives "Inte" and 0x2952286C gives "l(R)". Looking for any visible byte in
    // the 16 would find that text, so the search has to stop at the zero.
    processor.SetLeaf(0x80000002, {0x20202020, 0x00202020, 0x65746E49, 0x2952286C});  // "       \0Intel(R)"
    // With MMX and SSE set and brand index 0, the feature rule supplies this name.
    EXPECT_STREQ(NameOnProcessor(586).Name, "Intel Pentium III/Pentium III Xeon Processor");
}

}  // namespace
}  // namespace velk
