// Names of the CPUID feature flags, one per bit in bit order: the standard
// flags of leaf 1 EDX, and the extended flags of leaf 0x80000001 EDX as each
// vendor class names them, and the flags of the block after the table
// (leaf 1 ECX, leaf 7 EBX). Every name fits the table's 32-byte name field.
#pragma once

namespace velk {

constexpr int FeatureBitCount = 32;

extern const char* const StandardFeatureNames[FeatureBitCount];
extern const char* const IntelExtendedFeatureNames[FeatureBitCount];
extern const char* const AmdExtendedFeatureNames[FeatureBitCount];
extern const char* const CyrixExtendedFeatureNames[FeatureBitCount];
// The flag block after the table: leaf 1 ECX and leaf 7 subleaf 0 EBX.
extern const char* const StandardEcxFeatureNames[FeatureBitCount];
extern const char* const StructuredExtendedFeatureNames[FeatureBitCount];

}  // namespace velk
