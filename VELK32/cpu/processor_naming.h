// Names the x86 processor for the report's processor line: from its brand
// string, from the signature tables, or, without CPUID, from the pre-CPUID
// classification.
#pragma once

#include <cstdint>

namespace velk {

// Reads the signature as velk32_GetCpuid does, sets VendorClass when it finds CPUID, and returns
// the name: a constant of the tables, or a position inside BrandString
// (its leading blanks skipped), which also stands in for the tables' name
// on a processor newer than the tables. processorType is SYSTEM_INFO's
// dwProcessorType, used only when the processor has no CPUID.
const char* NameX86Processor(std::uint32_t processorType);

// The name by vendor class, signature, MMX and SSE, the leaf-2
// descriptors and the brand index; never empty. Sets BrandIndex: 0, or
// byte 0 of Leaf1Ebx on the paths that consult it.
const char* NameBySignature();

// The name of an Intel brand index, or the empty text when it has none.
const char* NameByBrandIndex(std::uint8_t brandIndex, std::uint32_t signature);

// The VendorClass code of a 12-character vendor identification.
std::uint8_t ClassifyVendor(const char* vendorString, std::uint32_t highestExtendedLeaf);

}  // namespace velk
