// Names the x86 processor for the report's processor line: from its brand
// string, from the signature tables, or, without CPUID, from the pre-CPUID
// classification. Reads the report's CPUID snapshot and runs no CPUID.
#pragma once

#include <cstdint>

#include "cpu/cpuid_snapshot.h"

namespace velk {

// What naming decided: the name, and the brand index that it consulted
// (0 when it used none) for the Brand ID line.
struct ProcessorName {
    // A constant of the tables, or a position inside the snapshot's
    // BrandString (its leading blanks skipped).
    const char* Name;
    std::uint8_t BrandIndex;
};

// The processor line's name. A snapshot whose signature has 0 as its low
// 16 bits is named without CPUID, from processorType (SYSTEM_INFO's
// dwProcessorType) and the division flag test. The brand string also
// stands in for the tables' name on a processor newer than the tables.
ProcessorName NameX86Processor(const CpuidSnapshot& cpu, std::uint32_t processorType);

// The name by vendor class, signature, MMX and SSE, the leaf-2
// descriptors and the brand index; never empty. The brand index is byte 0
// of Leaf1Ebx on the paths that consult it, else 0.
ProcessorName NameBySignature(const CpuidSnapshot& cpu);

// The name of an Intel brand index, or the empty text when it has none.
const char* NameByBrandIndex(std::uint8_t brandIndex, std::uint32_t signature);

// The VendorClass code of a 12-character vendor identification.
std::uint8_t ClassifyVendor(const char* vendorString, std::uint32_t highestExtendedLeaf);

// Whether naming may read the brand string of a processor with this
// vendor class, signature and extended range: the snapshot takes the brand
// leaves only then.
bool NamingMayReadBrandString(const CpuidSnapshot& cpu);

}  // namespace velk
