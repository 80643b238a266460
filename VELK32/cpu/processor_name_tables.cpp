/*
 * Holds the processor names as constant rows, which processor naming searches in steps. Bits 8 to
 * 15 of the signature select a single name or a row table; in a table, the vendor, the MMX and SSE
 * bits and the low signature byte select the row. A row with a rule other than FixedName sends the
 * search on to the feature rows, the model 5 or 7 names or the brand-index rows. Row order is part
 * of the data: a narrow range must stay above the wider one that contains it. Signature 0x653, for
 * example, gives type-family 0x06, then byte 0x53, then the model 5 rule.
 */
#include "cpu/processor_name_tables.h"

#include "cpu/cpuid_snapshot.h"

namespace velk {

namespace {

// clang-format off
// Within a table the first matching row wins; a vendor's rows end in its
// catch-all, so the rows for any vendor serve only the remaining vendors.
//   Vendor         Features      Low   High  Rule        Name
const SignatureName Family4Names[] = {
    // Cyrix
    {VendorCyrix,   AnyFeatures,  0x40, 0x4F, FixedName,  "MEDIA GX"},
    {VendorCyrix,   AnyFeatures,  0x00, 0xFF, FixedName,  "Cx4x86"},
    // IBM, AMD, Centaur
    {VendorIbm,     AnyFeatures,  0x00, 0xFF, FixedName,  "IBM486"},
    {VendorAmd,     AnyFeatures,  0x00, 0xFF, FixedName,  "Am486DX4/Am5x86"},
    {VendorCentaur, AnyFeatures,  0x00, 0xFF, FixedName,  "WinChip"},
    // UMC
    {VendorUmc,     AnyFeatures,  0x10, 0x1F, FixedName,  "UMC U5SD"},
    {VendorUmc,     AnyFeatures,  0x20, 0x2F, FixedName,  "UMC U5S/SX/SD"},
    {VendorUmc,     AnyFeatures,  0x30, 0x3F, FixedName,  "UMC U486DX2"},
    {VendorUmc,     AnyFeatures,  0x50, 0x5F, FixedName,  "UMC U486SX2"},
    {VendorUmc,     AnyFeatures,  0x00, 0xFF, FixedName,  "UMC U486/586"},  // models 0, 4 and 6 to 15
    // Intel and every other vendor
    {AnyVendor,     AnyFeatures,  0x00, 0x1F, FixedName,  "i486DX"},
    {AnyVendor,     AnyFeatures,  0x20, 0x2F, FixedName,  "i486SX"},
    {AnyVendor,     AnyFeatures,  0x30, 0x3F, FixedName,  "i486DX2"},
    {AnyVendor,     AnyFeatures,  0x40, 0x4F, FixedName,  "i486SL"},
    {AnyVendor,     AnyFeatures,  0x50, 0x5F, FixedName,  "i486SX2"},
    {AnyVendor,     AnyFeatures,  0x60, 0x6F, FixedName,  "i486SX"},
    {AnyVendor,     AnyFeatures,  0x70, 0x7F, FixedName,  "Write-Back Enhanced Intel DX2"},
    {AnyVendor,     AnyFeatures,  0x80, 0x8F, FixedName,  "Intel DX4"},
    {AnyVendor,     AnyFeatures,  0x90, 0xFF, FixedName,  "80486"},
};

//   Vendor         Features      Low   High  Rule        Name
const SignatureName Family5Names[] = {
    // Cyrix
    {VendorCyrix,   AnyFeatures,  0x20, 0x2F, FixedName,  "6x86/6x86L(PR90+/120+/133+/150+/166+/200+)"},
    {VendorCyrix,   AnyFeatures,  0x40, 0x4F, FixedName,  "Cyrix GX M"},
    {VendorCyrix,   AnyFeatures,  0x00, 0xFF, FixedName,  "Cyrix 5x86/6x86"},
    // AMD
    {VendorAmd,     AnyFeatures,  0x00, 0xFF, FixedName,  "AMD-K5"},
    // Centaur
    {VendorCentaur, AnyFeatures,  0x40, 0x4F, FixedName,  "WinChip C6(180/200/225/240)"},
    {VendorCentaur, AnyFeatures,  0x80, 0x8F, FixedName,  "WinChip 2(180/200/225/240)"},
    {VendorCentaur, AnyFeatures,  0x00, 0xFF, FixedName,  "WinChip"},
    // NexGen, by the whole model-stepping byte
    {VendorNexGen,  AnyFeatures,  0x04, 0x04, FixedName,  "NexGen Nx586(120)"},
    {VendorNexGen,  AnyFeatures,  0x06, 0x06, FixedName,  "NexGen Nx586(133)"},
    {VendorNexGen,  AnyFeatures,  0x00, 0xFF, FixedName,  "NexGen Nx586"},
    // Intel and every other vendor: the MMX bit first
    {AnyVendor,     MmxSet,       0x40, 0x4F, FixedName,  "Intel MMX Technology Pentium Processor(166/200)"},
    {AnyVendor,     MmxSet,       0x00, 0xFF, FixedName,  "Intel MMX Technology Pentium Processor"},
    {AnyVendor,     MmxClear,     0x00, 0x0F, FixedName,  "Intel Pentium Processor(60/66) with FPU bug"},
    {AnyVendor,     MmxClear,     0x10, 0x12, FixedName,  "Intel Pentium Processor(60/66)"},
    {AnyVendor,     MmxClear,     0x13, 0x15, FixedName,  "Intel Pentium Processor(60/66) with FPU bug"},
    {AnyVendor,     MmxClear,     0x1A, 0x1A, FixedName,  "Intel Pentium ODP (PODP5V133)(120/133)"},
    {AnyVendor,     MmxClear,     0x10, 0x1F, FixedName,  "Intel Pentium Processor(60/66)"},  // 0x16-0x19, 0x1B-0x1F
    {AnyVendor,     MmxClear,     0x21, 0x22, FixedName,  "Intel Pentium Processor(75/90/100/120/133/150/166/200) with FPU bug"},
    {AnyVendor,     MmxClear,     0x24, 0x24, FixedName,  "Intel Pentium Processor(75/90/100/120/133/150/166/200) with FPU bug"},
    {AnyVendor,     MmxClear,     0x25, 0x25, FixedName,  "Intel Pentium Processor(75/90/100/120/133/150/166/200)"},
    {AnyVendor,     MmxClear,     0x26, 0x26, FixedName,  "Intel Pentium Processor(75/90/100/120)"},
    {AnyVendor,     MmxClear,     0x2B, 0x2B, FixedName,  "Intel Pentium Processor(120/133)"},
    {AnyVendor,     MmxClear,     0x2C, 0x2C, FixedName,  "Intel Pentium Processor(133/150/166/200)/ODP (PODP3V125/150/166)"},
    {AnyVendor,     MmxClear,     0x20, 0x2F, FixedName,  "Intel Pentium Processor"},  // 0x20, 0x23, 0x27-0x2A, 0x2D-0x2F
    {AnyVendor,     MmxClear,     0x30, 0xFF, FixedName,  "Intel Pentium Processor"},  // models 3 to 15
};

//   Vendor         Features      Low   High  Rule        Name
const SignatureName Family6Names[] = {
    // Cyrix, Centaur
    {VendorCyrix,   AnyFeatures,  0x00, 0x0F, FixedName,  "Cyrix-M2(300GP/333GP/350GP/400GP)/6x86MX(PR166/200/233/266)"},
    {VendorCyrix,   AnyFeatures,  0x00, 0xFF, FixedName,  "Cyrix 6x86"},
    {VendorCentaur, AnyFeatures,  0x00, 0xFF, FixedName,  "WinChip"},
    // Intel and every other vendor
    {AnyVendor,     AnyFeatures,  0x00, 0x0F, FixedName,  "Pentium Pro(133)"},
    {AnyVendor,     AnyFeatures,  0x11, 0x12, FixedName,  "Intel Pentium Pro Processor(150)"},
    {AnyVendor,     AnyFeatures,  0x16, 0x17, FixedName,  "Intel Pentium Pro Processor(166/180/200)"},
    {AnyVendor,     AnyFeatures,  0x19, 0x19, FixedName,  "Intel Pentium Pro Processor(166/180/200)"},
    {AnyVendor,     AnyFeatures,  0x10, 0x1F, FixedName,  "Intel Pentium Pro Processor"},  // 0x10, 0x13-0x15, 0x18, 0x1A-0x1F
    {AnyVendor,     AnyFeatures,  0x33, 0x34, FixedName,  "Intel Pentium II Processor(233/266/300)"},
    {AnyVendor,     AnyFeatures,  0x30, 0x3F, FixedName,  "Intel Pentium II Processor"},
    {AnyVendor,     AnyFeatures,  0x50, 0x5F, Model5Rule, nullptr},
    {AnyVendor,     AnyFeatures,  0x60, 0x60, FixedName,  "Intel Celeron Processor(300A/333/366/400/433) [SEPP]"},
    {AnyVendor,     AnyFeatures,  0x65, 0x65, FixedName,  "Intel Celeron Processor(300A/333/366/400/433/466) [PPGA]"},
    {AnyVendor,     AnyFeatures,  0x6A, 0x6A, FixedName,  "Intel Mobile Pentium II(266/300/333/366/400)"},
    {AnyVendor,     AnyFeatures,  0x60, 0x6F, FixedName,  "Intel Celeron Processor"},
    {AnyVendor,     AnyFeatures,  0x70, 0x7F, Model7Rule, nullptr},
    {AnyVendor,     AnyFeatures,  0x20, 0x2F, FeatureRule, nullptr},
    {AnyVendor,     AnyFeatures,  0x40, 0x4F, FeatureRule, nullptr},
    {AnyVendor,     AnyFeatures,  0x80, 0xFF, BrandIndexThenFeatures, nullptr},  // models 8 to 15
};

//   Vendor         Features      Low   High  Rule        Name
const SignatureName Family15Names[] = {
    {AnyVendor,     AnyFeatures,  0x00, 0xFF, BrandIndexThenName, "Intel Pentium 4 Processor"},
};

//   Vendor         Features      Low   High  Rule        Name
const SignatureName OverDriveFamily5Names[] = {
    {AnyVendor,     MmxSet,       0x40, 0x4F, FixedName,  "Intel MMX Pentium ODP for Pentium(75/90/100/120/133)"},
    {AnyVendor,     MmxSet,       0x00, 0xFF, FixedName,  "Intel MMX Pentium ODP"},
    {AnyVendor,     MmxClear,     0x10, 0x1F, FixedName,  "Intel Pentium ODP for Pentium(60/66)"},
    {AnyVendor,     MmxClear,     0x20, 0x2F, FixedName,  "Intel Pentium ODP for Pentium(75/90/100/120/133)"},
    {AnyVendor,     MmxClear,     0x31, 0x31, FixedName,  "Intel Pentium ODP for i486 (PODP5V63)"},
    {AnyVendor,     MmxClear,     0x32, 0x32, FixedName,  "Intel Pentium ODP for i486 (PODP5V83)"},
    {AnyVendor,     MmxClear,     0x30, 0x3F, FixedName,  "Intel Pentium ODP for i486"},
    {AnyVendor,     MmxClear,     0x43, 0x43, FixedName,  "Intel Pentium ODP (PODPMT60X180/200)"},
    {AnyVendor,     MmxClear,     0x44, 0x44, FixedName,  "Intel Pentium ODP (PODPMT60X150/166)"},
    {AnyVendor,     MmxClear,     0x00, 0xFF, FixedName,  "Intel Pentium ODP"},  // the rest of model 4, models 0 and 5 to 15
};

//   Vendor         Features      Low   High  Rule        Name
const SignatureName OverDriveFamily6Names[] = {
    {AnyVendor,     MmxClear,     0x00, 0xFF, FixedName,  "Intel Pentium Pro ODP"},
    {AnyVendor,     MmxAndSse,    0x00, 0xFF, FixedName,  "Intel Pentium III ODP"},
    {AnyVendor,     MmxWithoutSse, 0x00, 0xFF, FixedName, "Intel Pentium II ODP"},
};

//   Vendor         Features      Low   High  Rule        Name
const SignatureName FeatureRuleRows[] = {
    {AnyVendor,     MmxClear,     0x00, 0xFF, FixedName,  "Intel Pentium Pro Processor"},
    {AnyVendor,     MmxAndSse,    0x00, 0xFF, FixedName,  "Intel Pentium III/Pentium III Xeon Processor"},
    {AnyVendor,     MmxWithoutSse, 0x00, 0xFF, FixedName, "Intel Pentium II/Celeron/Xeon Processor"},
};

// Model 5 with a unified 1 or 2 MB cache.
//   Vendor         Features      Low   High  Rule        Name
const SignatureName Model5XeonRows[] = {
    {AnyVendor,     AnyFeatures,  0x52, 0x52, FixedName,  "Intel Pentium II Xeon Processor(400)"},
    {AnyVendor,     AnyFeatures,  0x53, 0x53, FixedName,  "Intel Pentium II Xeon Processor(400/450)"},
    {AnyVendor,     AnyFeatures,  0x00, 0xFF, FixedName,  "Intel Pentium II Xeon Processor"},
};

// Model 5 with neither the no-second-level-cache descriptor nor a large cache.
//   Vendor         Features      Low   High  Rule        Name
const SignatureName Model5Rows[] = {
    {AnyVendor,     AnyFeatures,  0x50, 0x50, FixedName,  "Intel Pentium II(266/333)/Mobile Pentium II(233/266) Processor"},
    {AnyVendor,     AnyFeatures,  0x51, 0x51, FixedName,  "Intel Pentium II Processor(300/333/350/400)"},
    {AnyVendor,     AnyFeatures,  0x00, 0xFF, FixedName,  "Intel Pentium II/Pentium II Xeon Processor"},
};
// clang-format on

}  // namespace

// clang-format off
//   Type-family  Name              Table
const FamilyNames FamilyNameTables[] = {
    {0x00,        "8086",           {}},
    {0x01,        "80186",          {}},
    {0x02,        "80286",          {}},
    {0x03,        "80386",          {}},
    {0x04,        nullptr,          TableOf(Family4Names)},
    {0x05,        nullptr,          TableOf(Family5Names)},
    {0x06,        nullptr,          TableOf(Family6Names)},
    {0x0F,        nullptr,          TableOf(Family15Names)},
    // OverDrive processors (processor type 1)
    {0x14,        "Intel DX4 ODP",  {}},
    {0x15,        nullptr,          TableOf(OverDriveFamily5Names)},
    {0x16,        nullptr,          TableOf(OverDriveFamily6Names)},
    // the byte that IBM's 486 processors report
    {0xA4,        "IBM486",         {}},
};
// The header declares the array without a bound, so its size can be taken only here, where the
// rows are visible; NameBySignature loops up to this count. It compares bits 8 to 15 alone, so the
// extended family and model bits do not affect the choice: 0x100F42 still selects 0x0F. A
// type-family without a row goes to FallbackNameOf: 0x2543 gives 0x25, matches nothing here and is
// then named by its type bits, 0x2000.
const std::size_t FamilyNameTableCount = sizeof(FamilyNameTables) / sizeof(FamilyNameTables[0]);

// Used in two ways: by the family 6 rows with FeatureRule (models 2 and 4), and for models 8 to 15
// when the brand index names nothing. The rows take the whole byte range, so only the feature bits
// decide. Their three tests cover every combination of the two bits, SSE being ignored when MMX is
// clear, so a row is found without an AnyFeatures entry. Signature 0x683 with brand index 0 and
// both bits set gets the MmxAndSse name. Dropping a row would make FindRow return the last one for
// processors it does not describe.
const SignatureTable FeatureRuleNames = TableOf(FeatureRuleRows);
// The first outcome of Model5Rule: descriptor 0x40 is looked for before the large caches, so it
// decides even if 0x44 or 0x45 is listed as well. The stepping plays no part. The name is handed
// out as a pointer to this array, which has static storage, so callers have nothing to free.
const char Model5CeleronName[] = "Intel Celeron Processor(266/300) [SEPP]";
// Searched when descriptor 0x40 is absent and 0x44 or 0x45 is present. FindRow runs a second time
// on the same snapshot, so these rows too compare the whole model-stepping byte: 0x653 with
// descriptor 0x45 matches 0x53, while 0x651 falls to the last row. NameByRow takes only the Name
// of the row found and does not look at its Rule, so each row here needs a name of its own; a null
// with another rule would be passed on as the processor's name.
const SignatureTable Model5XeonNames = TableOf(Model5XeonRows);
// Searched when none of the three descriptors is found, which includes a snapshot that lists no
// descriptors. Only bytes 0x50 to 0x5F get here through Model5Rule, so the last row in effect
// serves 0x52 to 0x5F: signature 0x652 without a large cache gets the name that covers both
// product lines. As with the Xeon rows, only the Name of the row is used.
const SignatureTable Model5Names = TableOf(Model5Rows);
// Chosen by Model7Rule for bytes 0x70 to 0x7F when descriptor 0x44 or 0x45 is present. Unlike
// model 5, the rule does not ask for descriptor 0x40 and makes no distinction by stepping, so
// 0x672 and 0x673 with the same cache get the same name.
const char Model7XeonName[] = "Intel Pentium III Xeon Processor";
// The other outcome of Model7Rule, chosen without looking at the MMX and SSE bits. The text equals
// that of the MmxAndSse feature row but is a separate string, so a change to one must be made to
// the other if they are to stay alike.
const char Model7Name[] = "Intel Pentium III/Pentium III Xeon Processor";

// Indexes without a row (0, 5, 13 and 16 to 255) name nothing.
//   Index  Test             Signature  Name                                    Otherwise
const BrandIndexName BrandIndexNames[] = {
    {1,     NoSignatureTest, 0,         "Intel Celeron Processor",              nullptr},
    {2,     NoSignatureTest, 0,         "Intel Pentium III Processor",          nullptr},
    {3,     SignatureEquals, 0x6B1,     "Intel Celeron Processor",              "Intel Pentium III Xeon"},
    {4,     NoSignatureTest, 0,         "Intel Pentium III Processor",          nullptr},
    {6,     NoSignatureTest, 0,         "Mobile Intel Pentium III Processor-M", nullptr},
    {7,     NoSignatureTest, 0,         "Mobile Intel Celeron Processor",       nullptr},
    {8,     NoSignatureTest, 0,         "Intel Pentium 4 Processor",            nullptr},
    {9,     NoSignatureTest, 0,         "Intel Pentium 4 Processor",            nullptr},
    {10,    NoSignatureTest, 0,         "Intel Celeron Processor",              nullptr},
    {11,    SignatureBelow,  0xF13,     "Intel Xeon Processor MP",              "Intel Xeon Processor"},
    {12,    NoSignatureTest, 0,         "Intel Xeon Processor MP",              nullptr},
    {14,    SignatureBelow,  0xF13,     "Intel Xeon Processor",                 "Intel Pentium 4 Processor-M"},
    {15,    NoSignatureTest, 0,         "Mobile Intel Celeron Processor",       nullptr},
};
// NameByBrandIndex returns an empty string, not null, for an index beyond these rows, and its
// caller reads the first character to decide whether to go on to the row's name or the feature
// rule. A row with a signature test therefore needs a non-null Otherwise; without a test that
// column is not read. The whole signature is compared: for index 11, 0xF12 is below 0xF13 and
// gives the MP name, while 0xF13 itself gives Otherwise. For index 3, 0x6B1 gives the Celeron and
// 0x6B4 the Xeon.
const std::size_t BrandIndexNameCount = sizeof(BrandIndexNames) / sizeof(BrandIndexNames[0]);

//   Type bits  Name
const FallbackName FallbackNames[] = {
    {0x2000,    "Dual Processor"},
    {0x1000,    "不明なODP"},
};
// FallbackNameOf compares all four type bits at once, so 0x3000 matches neither row and yields
// UnknownProcessorName, while 0x1743 has type-family 0x17, which no family row covers, and matches
// 0x1000. NewerThanTheTables recognises an unnamed processor by the text of UnknownProcessorName,
// so a name from these rows does not by itself bring in the brand string.
const std::size_t FallbackNameCount = sizeof(FallbackNames) / sizeof(FallbackNames[0]);
// clang-format on

const char UnknownProcessorName[] = "不明";

}  // namespace velk
