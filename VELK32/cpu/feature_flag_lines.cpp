#include "cpu/feature_flag_lines.h"

#include <windows.h>

#include <cstdint>

#include "cpu/cpuid_snapshot.h"
#include "cpu/feature_flag_names.h"

// The standard title, then 18 blanks: 21 + 18 bytes put the extended title
// over the extended column, which starts at byte 39.
#define VELK_STANDARD_FLAGS_HEADING "\r\n\r\n[CPUID標準機能フラグ]"
#define VELK_EXTENDED_FLAGS_TITLE VELK_STANDARD_FLAGS_HEADING "                  [CPUID拡張機能フラグ"
// The block's titles the same way: 26 + 13 bytes put the second at byte 39.
#define VELK_ECX_FLAGS_HEADING "\r\n\r\n[CPUID標準機能フラグ(ECX)]"
#define VELK_LEAF7_FLAGS_HEADING VELK_ECX_FLAGS_HEADING "             [CPUID構造化拡張機能フラグ(EBX)]"

namespace velk {

namespace {

// Widths count bytes: the name field pads a double-byte name to 32 bytes.
const char SingleColumnRow[] = "\r\n%2d-%-32s:%d";
const char TwoColumnRow[] = "\r\n%2d-%-32s:%d  %2d-%-32s:%d";

constexpr std::uint32_t LastSingleColumnLeaf = 0x80000001;
constexpr std::uint32_t StructuredExtendedLeaf = 7;

struct ExtendedColumn {
    std::uint8_t VendorClass;
    const char* Heading;
    const char* const* Names;  // null: every bit is "Unknown"
};

// clang-format off
//   Vendor class          Heading                                    Names
const ExtendedColumn ExtendedColumns[] = {
    {VendorCyrixWithBrand, VELK_EXTENDED_FLAGS_TITLE "(Cyrix)]",     CyrixExtendedFeatureNames},
    {VendorCyrix,          VELK_EXTENDED_FLAGS_TITLE "(Cyrix)]",     CyrixExtendedFeatureNames},
    {VendorAmd,            VELK_EXTENDED_FLAGS_TITLE "(AMD)]",       AmdExtendedFeatureNames},
    {VendorIntelOrOther,   VELK_EXTENDED_FLAGS_TITLE "(Intel)]",     IntelExtendedFeatureNames},
};
// IBM, Centaur, UMC, NexGen and an unset class: no names of their own.
const ExtendedColumn OtherVendorsColumn =
    {VendorUnset,          VELK_EXTENDED_FLAGS_TITLE "]",            nullptr};
// clang-format on

int Bit(std::uint32_t flags, int bit) { return static_cast<int>((flags >> bit) & 1); }

const ExtendedColumn& ExtendedColumnOf(std::uint8_t vendorClass) {
    for (const ExtendedColumn& column : ExtendedColumns) {
        if (column.VendorClass == vendorClass) return column;
    }
    return OtherVendorsColumn;
}

ReportText AppendSingleColumn(ReportText text, std::uint32_t standard) {
    text = AppendText(text, VELK_STANDARD_FLAGS_HEADING);
    char row[128];
    for (int bit = 0; bit < FeatureBitCount; ++bit) {
        wsprintfA(row, SingleColumnRow, bit, StandardFeatureNames[bit], Bit(standard, bit));
        text = AppendText(text, row);
    }
    return text;
}

ReportText AppendTwoColumns(ReportText text, std::uint32_t standard, std::uint32_t extended,
                            const ExtendedColumn& column) {
    text = AppendText(text, column.Heading);
    char row[160];
    for (int bit = 0; bit < FeatureBitCount; ++bit) {
        const char* name = column.Names != nullptr ? column.Names[bit] : "Unknown";
        wsprintfA(row, TwoColumnRow, bit, StandardFeatureNames[bit], Bit(standard, bit), bit, name,
                  Bit(extended, bit));
        text = AppendText(text, row);
    }
    return text;
}

// The flags that the table predates, in its own rows: leaf 1 ECX, and
// beside it leaf 7's EBX where the processor has leaf 7. Every processor
// before SSE3 sets no ECX bit and has no leaf 7, and gets no block.
ReportText AppendLaterFeatureBlock(ReportText text, const CpuidSnapshot& cpu) {
    const bool hasLeaf7 = cpu.HighestStandardLeaf >= StructuredExtendedLeaf;
    if (cpu.StandardFeaturesEcx == 0 && !(hasLeaf7 && cpu.StructuredExtendedFeatures != 0)) return text;
    const std::uint32_t ecx = cpu.StandardFeaturesEcx;
    char row[160];
    if (!hasLeaf7) {
        text = AppendText(text, VELK_ECX_FLAGS_HEADING);
        for (int bit = 0; bit < FeatureBitCount; ++bit) {
            wsprintfA(row, SingleColumnRow, bit, StandardEcxFeatureNames[bit], Bit(ecx, bit));
            text = AppendText(text, row);
        }
        return text;
    }
    const std::uint32_t ebx = cpu.StructuredExtendedFeatures;
    text = AppendText(text, VELK_LEAF7_FLAGS_HEADING);
    for (int bit = 0; bit < FeatureBitCount; ++bit) {
        wsprintfA(row, TwoColumnRow, bit, StandardEcxFeatureNames[bit], Bit(ecx, bit), bit,
                  StructuredExtendedFeatureNames[bit], Bit(ebx, bit));
        text = AppendText(text, row);
    }
    return text;
}

}  // namespace

// A processor whose extended leaves end at 0x80000001 keeps its extended
// flags in the record, but gets the single column all the same.
ReportText AppendFeatureFlagLines(ReportText text, const CpuidSnapshot& cpu) {
    if (cpu.HighestExtendedLeaf <= LastSingleColumnLeaf) {
        text = AppendSingleColumn(text, cpu.StandardFeatures);
    } else {
        text = AppendTwoColumns(text, cpu.StandardFeatures, cpu.ExtendedFeatures,
                                ExtendedColumnOf(cpu.VendorClass));
    }
    return AppendLaterFeatureBlock(text, cpu);
}

}  // namespace velk
