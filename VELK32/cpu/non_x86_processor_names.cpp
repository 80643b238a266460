#include "cpu/non_x86_processor_names.h"

namespace velk {

namespace {

constexpr std::uint16_t AnyLevel = 0xFFFF;

struct NonX86ProcessorName {
    std::uint16_t Architecture;
    std::uint16_t Level;  // AnyLevel: the architecture's generic name
    const char* Name;
};

// clang-format off
// First matching row wins; every architecture ends in its generic row.
//   Architecture  Level     Name
const NonX86ProcessorName NonX86ProcessorNames[] = {
    // MIPS
    {1, 4,        "MIPS R4000"},
    {1, AnyLevel, "MIPSアーキテクチャ"},
    // Alpha
    {2, 21064,    "Alpha 21064"},
    {2, 21066,    "Alpha 21066"},
    {2, 21164,    "Alpha 21164"},
    {2, AnyLevel, "Alphaアーキテクチャ"},
    // PowerPC
    {3, 1,        "PPC 601"},
    {3, 3,        "PPC 603"},
    {3, 4,        "PPC 604"},
    {3, 6,        "PPC 603+"},
    {3, 9,        "PPC 604+"},
    {3, 20,       "PPC 620"},
    {3, AnyLevel, "PPCアーキテクチャ"},
    // the rest name the architecture alone
    {4, AnyLevel, "SHXアーキテクチャ"},
    {5, AnyLevel, "ARMアーキテクチャ"},
    {6, AnyLevel, "IA64アーキテクチャ"},
    {7, AnyLevel, "Alpha64アーキテクチャ"},
};
// clang-format on

const char UnknownArchitectureName[] = "不明なアーキテクチャ";

}  // namespace

const char* NameNonX86Processor(std::uint16_t architecture, std::uint16_t level) {
    for (const NonX86ProcessorName& row : NonX86ProcessorNames) {
        if (row.Architecture != architecture) continue;
        if (row.Level == AnyLevel || row.Level == level) return row.Name;
    }
    return UnknownArchitectureName;
}

}  // namespace velk
