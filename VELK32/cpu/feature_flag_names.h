// Names of the CPUID feature flags, one per bit in bit order: the standard
// flags of leaf 1 EDX, and the extended flags of leaf 0x80000001 EDX as each
// vendor class names them. Every name fits the table's 32-byte name field.
#pragma once

namespace velk {

constexpr int FeatureBitCount = 32;

extern const char* const StandardFeatureNames[FeatureBitCount];
extern const char* const IntelExtendedFeatureNames[FeatureBitCount];
extern const char* const AmdExtendedFeatureNames[FeatureBitCount];
extern const char* const CyrixExtendedFeatureNames[FeatureBitCount];

}  // namespace velk
