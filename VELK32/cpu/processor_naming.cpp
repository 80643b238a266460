#include "cpu/processor_naming.h"

#include <cstring>

#include "cpu/cache_descriptor_search.h"
#include "cpu/cpuid_snapshot.h"
#include "cpu/pre_cpuid_classification.h"
#include "cpu/processor_name_tables.h"

namespace velk {

namespace {

constexpr std::uint32_t MmxBit = 1u << 23;
constexpr std::uint32_t SseBit = 1u << 25;
constexpr std::uint32_t LastBrandLeaf = 0x80000004;
constexpr std::uint32_t LastExtendedLeaf = 0x8000FFFF;
constexpr std::uint32_t FirstAmdBrandSignature = 0x510;
constexpr std::uint32_t BrandStringFamily = 0xF;
constexpr std::uint32_t ProcessorTypeBits = 0xF000;
constexpr std::uint8_t P6TypeFamily = 0x06;
constexpr std::uint32_t ExtendedModelBits = 0xF0000;
constexpr std::uint8_t PentiumMModel = 0x9;
constexpr std::uint8_t FirstModelAfterTualatin = 0xC;

// Leaf-2 descriptors that family 6 naming asks for.
constexpr std::uint8_t NoSecondLevelCache = 0x40;
constexpr std::uint8_t UnifiedCache1Mb = 0x44;
constexpr std::uint8_t UnifiedCache2Mb = 0x45;

struct VendorRow {
    const char* VendorString;
    std::uint8_t Class;
};

// clang-format off
// Compared in this order; no match is VendorIntelOrOther.
//   Vendor string    Class
const VendorRow VendorRows[] = {
    {"CyrixInstead",  VendorCyrix},  // VendorCyrixWithBrand with the brand-string leaves
    {"         IBM",  VendorIbm},
    {"AuthenticAMD",  VendorAmd},
    {"CentaurHauls",  VendorCentaur},
    {"UMC UMC UMC ",  VendorUmc},
    {"NexGenDriven",  VendorNexGen},
};
// clang-format on

bool VendorMatches(std::uint8_t rowVendor, std::uint8_t vendorClass) {
    if (rowVendor == AnyVendor) return true;
    if (rowVendor == VendorCyrix) return vendorClass == VendorCyrix || vendorClass == VendorCyrixWithBrand;
    return rowVendor == vendorClass;
}

bool FeaturesMatch(FeatureTest test, std::uint32_t features) {
    const bool mmx = (features & MmxBit) != 0;
    const bool sse = (features & SseBit) != 0;
    switch (test) {
        case MmxSet:
            return mmx;
        case MmxClear:
            return !mmx;
        case MmxAndSse:
            return mmx && sse;
        case MmxWithoutSse:
            return mmx && !sse;
        case AnyFeatures:
            break;
    }
    return true;
}

// The first row that fits the snapshot. Every table ends in a catch-all, so
// the last row stands for the case that cannot arise.
const SignatureName& FindRow(const CpuidSnapshot& cpu, const SignatureTable& table) {
    const std::uint8_t modelStepping = cpu.Signature & 0xFF;
    for (std::size_t i = 0; i < table.Count; ++i) {
        const SignatureName& row = table.Rows[i];
        if (VendorMatches(row.Vendor, cpu.VendorClass) && FeaturesMatch(row.Features, cpu.StandardFeatures) &&
            modelStepping >= row.Low && modelStepping <= row.High) {
            return row;
        }
    }
    return table.Rows[table.Count - 1];
}

bool HasLargeUnifiedCache(const CpuidSnapshot& cpu) {
    return HasCacheDescriptor(cpu, UnifiedCache1Mb) || HasCacheDescriptor(cpu, UnifiedCache2Mb);
}

const char* NameByFeatures(const CpuidSnapshot& cpu) { return FindRow(cpu, FeatureRuleNames).Name; }

// The brand index of leaf 1 goes with the name for the Brand ID line, also
// when it names nothing.
ProcessorName NameByLeaf1BrandIndex(const CpuidSnapshot& cpu, const char* otherwise) {
    const std::uint8_t brandIndex = cpu.Leaf1Ebx & 0xFF;
    const char* name = NameByBrandIndex(brandIndex, cpu.Signature);
    if (*name == '\0') name = otherwise != nullptr ? otherwise : NameByFeatures(cpu);
    return {name, brandIndex};
}

ProcessorName NameByRow(const CpuidSnapshot& cpu, const SignatureName& row) {
    switch (row.Rule) {
        case Model5Rule:
            if (HasCacheDescriptor(cpu, NoSecondLevelCache)) return {Model5CeleronName, 0};
            return {FindRow(cpu, HasLargeUnifiedCache(cpu) ? Model5XeonNames : Model5Names).Name, 0};
        case Model7Rule:
            return {HasLargeUnifiedCache(cpu) ? Model7XeonName : Model7Name, 0};
        case FeatureRule:
            return {NameByFeatures(cpu), 0};
        case BrandIndexThenFeatures:
            return NameByLeaf1BrandIndex(cpu, nullptr);
        case BrandIndexThenName:
            return NameByLeaf1BrandIndex(cpu, row.Name);
        case FixedName:
            break;
    }
    return {row.Name, 0};
}

const char* FallbackNameOf(std::uint32_t signature) {
    for (std::size_t i = 0; i < FallbackNameCount; ++i) {
        if ((signature & ProcessorTypeBits) == FallbackNames[i].TypeBits) return FallbackNames[i].Name;
    }
    return UnknownProcessorName;
}

bool NamedByBrandString(const CpuidSnapshot& cpu) {
    switch (cpu.VendorClass) {
        case VendorCyrixWithBrand:
            return true;
        case VendorAmd:
            return cpu.Signature >= FirstAmdBrandSignature;
        case VendorIntelOrOther:
            return ((cpu.Signature >> 8) & 0xF) == BrandStringFamily;
        default:
            return false;
    }
}

// Whether the processor offers the brand-string leaves, by which a
// processor newer than the tables names itself: its highest extended leaf
// reaches them and is one of the extended range.
bool OffersBrandLeaves(const CpuidSnapshot& cpu) {
    return cpu.HighestExtendedLeaf >= LastBrandLeaf && cpu.HighestExtendedLeaf <= LastExtendedLeaf;
}

const char* NameByBrandString(const CpuidSnapshot& cpu) {
    const char* name = cpu.BrandString;
    while (*name == ' ') ++name;
    return name;
}

// Whether the tables, written before this processor came out, would name
// it after an older one. On family 6 they know the Pentium Pro, II and III
// (models 0 to 0xB but 9, no extended model); model 9, models 0xC to 0xF
// and every extended model are the Pentium M and what came after it. No
// WinChip was of family 6: those are VIA's. The Intel rows name Intel's
// processors only, so another maker's falls into them by accident. And
// the fallback says only that the tables do not know it.
bool NewerThanTheTables(const CpuidSnapshot& cpu, const char* tablesName) {
    const std::uint32_t signature = cpu.Signature;
    const std::uint8_t typeFamily = (signature >> 8) & 0xFF;
    const std::uint8_t model = (signature >> 4) & 0xF;
    switch (cpu.VendorClass) {
        case VendorIntelOrOther:
            if (std::memcmp(cpu.VendorString, "GenuineIntel", 12) != 0) return true;
            if (typeFamily == P6TypeFamily && ((signature & ExtendedModelBits) != 0 ||
                                               model == PentiumMModel || model >= FirstModelAfterTualatin))
                return true;
            break;
        case VendorCentaur:
            if (typeFamily == P6TypeFamily) return true;
            break;
        default:
            break;
    }
    return std::strcmp(tablesName, UnknownProcessorName) == 0;
}

// The brand string in place of the tables' name, for a processor newer
// than the tables that names itself. A processor that offers no brand
// leaves, or whose text shows nothing but blanks, keeps the tables' name:
// an empty processor line would say less than a dated one.
const char* NameNewerThanTheTables(const CpuidSnapshot& cpu, const char* tablesName) {
    if (!OffersBrandLeaves(cpu) || !NewerThanTheTables(cpu, tablesName)) return tablesName;
    const char* brand = NameByBrandString(cpu);
    return *brand != '\0' ? brand : tablesName;
}

}  // namespace

std::uint8_t ClassifyVendor(const char* vendorString, std::uint32_t highestExtendedLeaf) {
    for (const VendorRow& row : VendorRows) {
        if (std::memcmp(vendorString, row.VendorString, 12) != 0) continue;
        if (row.Class == VendorCyrix && highestExtendedLeaf >= LastBrandLeaf) return VendorCyrixWithBrand;
        return row.Class;
    }
    return VendorIntelOrOther;
}

const char* NameByBrandIndex(std::uint8_t brandIndex, std::uint32_t signature) {
    for (std::size_t i = 0; i < BrandIndexNameCount; ++i) {
        const BrandIndexName& row = BrandIndexNames[i];
        if (row.Index != brandIndex) continue;
        switch (row.Test) {
            case SignatureEquals:
                return signature == row.Signature ? row.Name : row.Otherwise;
            case SignatureBelow:
                return signature < row.Signature ? row.Name : row.Otherwise;
            case NoSignatureTest:
                break;
        }
        return row.Name;
    }
    return "";
}

bool NamingMayReadBrandString(const CpuidSnapshot& cpu) {
    return NamedByBrandString(cpu) || OffersBrandLeaves(cpu);
}

ProcessorName NameBySignature(const CpuidSnapshot& cpu) {
    const std::uint8_t typeFamily = (cpu.Signature >> 8) & 0xFF;
    for (std::size_t i = 0; i < FamilyNameTableCount; ++i) {
        const FamilyNames& family = FamilyNameTables[i];
        if (family.TypeFamily != typeFamily) continue;
        if (family.Name != nullptr) return {family.Name, 0};
        return NameByRow(cpu, FindRow(cpu, family.Table));
    }
    return {FallbackNameOf(cpu.Signature), 0};
}

ProcessorName NameX86Processor(const CpuidSnapshot& cpu, std::uint32_t processorType) {
    // The low 16 bits say whether there is CPUID, as velk32_GetCpuid
    // returns them.
    if ((cpu.Signature & 0xFFFF) == 0) return {NameWithoutCpuid(processorType), 0};
    if (NamedByBrandString(cpu)) return {NameByBrandString(cpu), 0};
    ProcessorName name = NameBySignature(cpu);
    name.Name = NameNewerThanTheTables(cpu, name.Name);
    return name;
}

}  // namespace velk
