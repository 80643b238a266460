#include "cpu/cpuid_snapshot.h"

#include <cstring>

#include "cpu/cache_leaf_sources.h"
#include "cpu/processor_instructions.h"
#include "cpu/processor_naming.h"
#include "text/outside_text.h"

namespace velk {

namespace {

constexpr std::uint32_t SignatureLeaf = 1;
constexpr std::uint32_t DescriptorLeaf = 2;
constexpr std::uint32_t SerialNumberLeaf = 3;
constexpr std::uint32_t StructuredExtendedLeaf = 7;
constexpr std::uint32_t ExtendedLeafRange = 0x80000000;
constexpr std::uint32_t ExtendedFeatureLeaf = 0x80000001;
constexpr std::uint32_t FirstBrandLeaf = 0x80000002;
constexpr int BrandLeaves = 3;
constexpr std::uint32_t AmdL1Leaf = 0x80000005;
constexpr std::uint32_t SerialNumberBit = 1u << 18;

// Four register bytes, lowest first, the way CPUID spells its texts.
void StoreRegisterText(char* target, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) target[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

void StoreVendorString(CpuidSnapshot& snapshot, const CpuidRegisters& leaf0) {
    StoreRegisterText(snapshot.VendorString + 0, leaf0.Ebx);
    StoreRegisterText(snapshot.VendorString + 4, leaf0.Edx);
    StoreRegisterText(snapshot.VendorString + 8, leaf0.Ecx);
    snapshot.VendorString[12] = '\0';
    // A processor, or a virtual machine that makes one up, can put any byte
    // in its texts; the report prints them as they stand.
    GuardOutsideText(snapshot.VendorString);
}

// The 48 bytes of the three leaves, each register lowest byte first, ended
// after the 48th whatever they hold.
void StoreBrandString(CpuidSnapshot& snapshot, const ProcessorInstructions& processor) {
    char* target = snapshot.BrandString;
    for (int i = 0; i < BrandLeaves; ++i) {
        const CpuidRegisters r = processor.Cpuid(FirstBrandLeaf + i);
        StoreRegisterText(target + 0, r.Eax);
        StoreRegisterText(target + 4, r.Ebx);
        StoreRegisterText(target + 8, r.Ecx);
        StoreRegisterText(target + 12, r.Edx);
        target += 16;
    }
    snapshot.BrandString[48] = '\0';
    GuardOutsideText(snapshot.BrandString);
}

// Successive runs of leaf 2 answer its result sets in turn; the count byte
// of the first answer holds for them all (later sets' low bytes are neither
// counts nor descriptors). A count of 0 leaves no set to search.
void StoreDescriptorSets(CpuidSnapshot& snapshot, const ProcessorInstructions& processor) {
    const CpuidRegisters first = processor.Cpuid(DescriptorLeaf);
    snapshot.DescriptorSetCount = first.Eax & 0xFF;
    if (snapshot.DescriptorSetCount == 0) return;
    snapshot.DescriptorSets[0] = first;
    for (std::uint32_t set = 1; set < snapshot.DescriptorSetCount; ++set)
        snapshot.DescriptorSets[set] = processor.Cpuid(DescriptorLeaf);
}

// One subleaf per cache, up to the first of type 0 (EAX bits 4-0).
void StoreCacheSubleaves(CpuidSnapshot& snapshot, const ProcessorInstructions& processor,
                         std::uint32_t leaf) {
    for (std::uint32_t subleaf = 0; subleaf < MostCacheSubleaves; ++subleaf) {
        const CpuidRegisters cache = processor.CpuidSubleaf(leaf, subleaf);
        if ((cache.Eax & 0x1F) == 0) return;
        snapshot.CacheSubleaves[snapshot.CacheSubleafCount++] = cache;
    }
}

void StoreCacheLeaves(CpuidSnapshot& snapshot, const ProcessorInstructions& processor) {
    if (ListsCachesInLeaf4(snapshot)) StoreCacheSubleaves(snapshot, processor, CacheParametersLeaf);
    if (ListsCachesIn8000001D(snapshot)) StoreCacheSubleaves(snapshot, processor, CachePropertiesLeaf);
    if (TellsL1From80000005(snapshot)) {
        snapshot.L1CacheLeaf = processor.Cpuid(ExtendedL1CacheLeaf);
        snapshot.HasL1CacheLeaf = true;
    }
    if (TellsL2From80000006(snapshot)) {
        snapshot.L2CacheLeaf = processor.Cpuid(ExtendedL2CacheLeaf);
        snapshot.HasL2CacheLeaf = true;
    }
}

bool IdentifiesProcessor(const CpuidSnapshot& snapshot) { return (snapshot.Signature & 0xFFFF) != 0; }

}  // namespace

void ClearCpuidSnapshot(CpuidSnapshot& snapshot) { std::memset(&snapshot, 0, sizeof snapshot); }

void CaptureProcessorIdentification(CpuidSnapshot& snapshot) {
    ClearCpuidSnapshot(snapshot);
    const ProcessorInstructions& processor = ProcessorInstructionsSeam.Current();
    if (!processor.IdFlagSticks()) return;

    // Leaf 1 is asked whatever leaf 0 names as the highest.
    const CpuidRegisters leaf0 = processor.Cpuid(0);
    const CpuidRegisters leaf1 = processor.Cpuid(SignatureLeaf);
    snapshot.Signature = leaf1.Eax;
    snapshot.StandardFeatures = leaf1.Edx;
    snapshot.StandardFeaturesEcx = leaf1.Ecx;
    snapshot.HighestStandardLeaf = leaf0.Eax;
    snapshot.Leaf1Ebx = leaf1.Ebx;
    if (snapshot.Signature == 0) return;

    StoreVendorString(snapshot, leaf0);
    const std::uint32_t highestExtended = processor.Cpuid(ExtendedLeafRange).Eax;
    if (highestExtended > ExtendedLeafRange) {
        snapshot.HighestExtendedLeaf = highestExtended;
        const CpuidRegisters extendedFeatures = processor.Cpuid(ExtendedFeatureLeaf);
        snapshot.ExtendedFeatures = extendedFeatures.Edx;
        snapshot.ExtendedFeaturesEcx = extendedFeatures.Ecx;
    }
}

void CaptureCpuidSnapshot(CpuidSnapshot& snapshot, bool serialNumberAllowed) {
    CaptureProcessorIdentification(snapshot);
    if (snapshot.Signature == 0) return;
    const ProcessorInstructions& processor = ProcessorInstructionsSeam.Current();

    // A signature whose low 16 bits are 0 is named as a processor without
    // CPUID, and then nothing reads the brand string or the vendor class.
    if (IdentifiesProcessor(snapshot)) {
        snapshot.VendorClass = ClassifyVendor(snapshot.VendorString, snapshot.HighestExtendedLeaf);
        if (NamingMayReadBrandString(snapshot)) StoreBrandString(snapshot, processor);
    }
    if (snapshot.HighestStandardLeaf >= DescriptorLeaf) StoreDescriptorSets(snapshot, processor);
    // The permission alone shows nothing: a processor with the feature
    // switched off clears bit 18.
    if (serialNumberAllowed && (snapshot.StandardFeatures & SerialNumberBit) != 0) {
        snapshot.SerialNumberLeaf = processor.Cpuid(SerialNumberLeaf);
        snapshot.HasSerialNumber = true;
    }
    // Subleaf 0, the one the seam's CPUID asks for: its EBX is all the
    // flag block reads.
    if (snapshot.HighestStandardLeaf >= StructuredExtendedLeaf)
        snapshot.StructuredExtendedFeatures = processor.Cpuid(StructuredExtendedLeaf).Ebx;
    // The TLB block reads the layout that AMD gives the leaf; no other
    // vendor class gets it, whatever extended leaves its processor has.
    if (snapshot.VendorClass == VendorAmd && snapshot.HighestExtendedLeaf >= AmdL1Leaf) {
        snapshot.AmdL1Leaf = processor.Cpuid(AmdL1Leaf);
        snapshot.HasAmdL1Leaf = true;
    }
    StoreCacheLeaves(snapshot, processor);
}

}  // namespace velk
