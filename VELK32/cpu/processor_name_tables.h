// The processor names of the signature tables, as rows. Processor naming
// walks them; every table ends in a row that catches what the rows above
// leave, so a lookup always finds a name or a rule.
#pragma once

#include <cstddef>
#include <cstdint>

namespace velk {

// Vendor column: a VendorClass code, or any vendor. A VendorCyrix row
// matches both Cyrix codes.
constexpr std::uint8_t AnyVendor = 0xFF;

// What a row asks of the MMX (bit 23) and SSE (bit 25) standard features.
enum FeatureTest : std::uint8_t {
    AnyFeatures,
    MmxSet,
    MmxClear,
    MmxAndSse,
    MmxWithoutSse,
};

// How a row names the processor.
enum NameRule : std::uint8_t {
    FixedName,               // the row's name
    Model5Rule,              // leaf-2 descriptors tell Celeron, Xeon and Pentium II apart
    Model7Rule,              // leaf-2 descriptors tell the Pentium III Xeon
    FeatureRule,             // the MMX and SSE bits
    BrandIndexThenFeatures,  // the brand index, else the feature rule
    BrandIndexThenName,      // the brand index, else the row's name
};

struct SignatureName {
    std::uint8_t Vendor;  // a VendorClass code or AnyVendor
    FeatureTest Features;
    std::uint8_t Low;  // model-stepping byte range, both ends included
    std::uint8_t High;
    NameRule Rule;
    const char* Name;
};

struct SignatureTable {
    const SignatureName* Rows;
    std::size_t Count;
};

template <std::size_t N>
constexpr SignatureTable TableOf(const SignatureName (&rows)[N]) {
    return {rows, N};
}

// The first selection, by the type-family byte (bits 8 to 15 of the
// signature): a single name, or a table of rows.
struct FamilyNames {
    std::uint8_t TypeFamily;
    const char* Name;  // null when Table decides
    SignatureTable Table;
};
extern const FamilyNames FamilyNameTables[];
extern const std::size_t FamilyNameTableCount;

// The feature rule, and the names of the model 5 and model 7 rules.
extern const SignatureTable FeatureRuleNames;
extern const char Model5CeleronName[];
extern const SignatureTable Model5XeonNames;
extern const SignatureTable Model5Names;
extern const char Model7XeonName[];
extern const char Model7Name[];

// The brand-index names. A row with a signature test names the processor
// by Name when the test holds and by Otherwise when it does not.
enum SignatureTest : std::uint8_t {
    NoSignatureTest,
    SignatureEquals,
    SignatureBelow,
};

struct BrandIndexName {
    std::uint8_t Index;
    SignatureTest Test;
    std::uint32_t Signature;
    const char* Name;
    const char* Otherwise;
};
extern const BrandIndexName BrandIndexNames[];
extern const std::size_t BrandIndexNameCount;

// The names of signatures that no table covers, by the processor type bits
// (signature AND 0xF000); any other value is UnknownProcessorName.
struct FallbackName {
    std::uint32_t TypeBits;
    const char* Name;
};
extern const FallbackName FallbackNames[];
extern const std::size_t FallbackNameCount;

// The name of a processor that nothing identifies.
extern const char UnknownProcessorName[];

}  // namespace velk
