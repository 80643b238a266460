// Recorded CPUID dumps: one line per leaf answer,
//     CPUID LLLLLLLL: EAX-EBX-ECX-EDX
// with or without the colon, blanks before the colon or after it or both
// ("LLLLLLLL :EAX", "LLLLLLLL : EAX"), blanks or tabs in place of the
// hyphens, and any annotation after the four registers ("[SL 01]",
// "[GenuineIntel]"). An annotation "[SL nn]" (hex) names the subleaf (ECX)
// that the line answers. Lines that start with '#' are comments; blank
// lines are skipped.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "cpu/cpuid_snapshot.h"

namespace velk::test {

// Every answer of every leaf that a dump lists, in file order. A leaf listed
// more than once is leaf 2 with several result sets, or a leaf with
// sub-leaves, of which the first line is the answer without one.
struct CpuidDump {
    std::map<std::uint32_t, std::vector<CpuidRegisters>> Leaves;
    // The answers whose line names its subleaf ("[SL nn]"), by leaf and
    // subleaf; the first line of a subleaf counts.
    std::map<std::uint32_t, std::map<std::uint32_t, CpuidRegisters>> NamedSubleaves;
};

// The answer to the leaf with ECX = subleaf. A leaf whose lines name their
// subleaves answers the line of that subleaf; a leaf whose lines name none
// (older dumps) answers its lines as subleaves 0, 1, 2, ... in file order.
// Any other subleaf answers zeros, which ends a list of caches.
CpuidRegisters SubleafAnswer(const CpuidDump& dump, std::uint32_t leaf, std::uint32_t subleaf);

// Reads a dump's text. False, with the reason in *error, for a line that is
// neither a comment nor a CPUID line, and for a dump without leaf 0.
bool ParseCpuidDump(const std::string& text, CpuidDump* dump, std::string* error);

// Reads a dump file; false also when the file cannot be read.
bool ReadCpuidDump(const std::string& path, CpuidDump* dump, std::string* error);

}  // namespace velk::test
