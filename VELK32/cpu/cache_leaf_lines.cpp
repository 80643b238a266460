#include "cpu/cache_leaf_lines.h"

#include "cpu/cache_leaf_sources.h"
#include "text/number_format.h"

namespace velk {

namespace {

constexpr std::uint32_t DataType = 1;
constexpr std::uint32_t InstructionType = 2;
constexpr std::uint32_t UnifiedType = 3;
constexpr std::uint32_t FullyAssociativeBit = 1u << 9;

// AMD's table of the associativity codes of 0x80000006; 0 where the code
// names no number of ways (reserved, or "see 0x8000001D").
// clang-format off
//   Code:  0  1  2  3  4  5  6  7   8   9  A   B   C   D   E    F
const std::uint8_t AmdCodeWays[16] = {
            0, 1, 2, 3, 4, 6, 8, 0, 16,  0, 32, 48, 64, 96, 128, 0};
// clang-format on
constexpr std::uint32_t NoCacheCode = 0x0;
constexpr std::uint32_t FullyAssociativeCode = 0xF;

// A field of fewer than 32 bits.
std::uint32_t Bits(std::uint32_t value, int low, int count) { return (value >> low) & ((1u << count) - 1u); }

// Ways x partitions x line size x sets, in whole kilobytes. The first three
// come to 2^32 at most and the sets too, and 2^64 bytes would just pass 64
// bits: so the whole kilobytes of the first three and their remainder are
// multiplied by the sets apart.
std::uint64_t SubleafSizeKb(std::uint32_t ways, std::uint32_t partitions, std::uint32_t lineSize,
                            std::uint64_t sets) {
    const std::uint64_t perSet = static_cast<std::uint64_t>(ways) * partitions * lineSize;
    return (perSet >> 10) * sets + (((perSet & 1023) * sets) >> 10);
}

// 0x80000005's ECX (data) or EDX (instruction): size in KB in bits 31-24,
// ways in 23-16 (0xFF fully associative), line size in 7-0.
void AddL1Cache(CacheLeafLines& lines, std::uint32_t value, CacheKind kind) {
    const std::uint32_t sizeKb = Bits(value, 24, 8);
    if (sizeKb == 0) return;
    const std::uint32_t ways = Bits(value, 16, 8);
    lines.Caches[lines.Count++] = {kind, 1, sizeKb, ways, ways == 0xFF, false, Bits(value, 0, 8)};
}

// 0x80000006's ECX (L2: KB in bits 31-16) or EDX (L3: 512 KB units in bits
// 31-18); the associativity code in bits 15-12, line size in 7-0.
void AddAmdCache(CacheLeafLines& lines, std::uint32_t level, std::uint64_t sizeKb, std::uint32_t value) {
    CacheFacts cache = {CacheKind::Unified, level, sizeKb, 0, false, false, Bits(value, 0, 8)};
    if (!ReadAmdAssociativityCode(Bits(value, 12, 4), &cache)) return;
    lines.Caches[lines.Count++] = cache;
}

void AddSubleaves(CacheLeafLines& lines, const CpuidSnapshot& cpu, std::uint32_t lowestLevel) {
    for (std::uint32_t i = 0; i < cpu.CacheSubleafCount; ++i) {
        CacheFacts cache;
        if (ReadCacheSubleaf(cpu.CacheSubleaves[i], &cache) && cache.Level >= lowestLevel)
            lines.Caches[lines.Count++] = cache;
    }
}

// A line's pieces, kept on the stack so that the line reaches the report
// whole or not at all.
struct LineBuffer {
    CacheFactsLineText& Line;
    std::size_t Length;
};

void Put(LineBuffer& line, const char* piece) {
    while (*piece != '\0' && line.Length + 1 < sizeof line.Line.Text)
        line.Line.Text[line.Length++] = *piece++;
    line.Line.Text[line.Length] = '\0';
}

void PutNumber(LineBuffer& line, std::uint64_t value) { Put(line, FormatUnsigned64(value).Text); }

void PutSize(LineBuffer& line, std::uint64_t sizeKb) {
    const bool wholeMegabytes = sizeKb != 0 && sizeKb % 1024 == 0;
    PutNumber(line, wholeMegabytes ? sizeKb / 1024 : sizeKb);
    Put(line, wholeMegabytes ? "MB" : "KB");
}

}  // namespace

bool ReadCacheSubleaf(const CpuidRegisters& subleaf, CacheFacts* cache) {
    const std::uint32_t type = Bits(subleaf.Eax, 0, 5);
    if (type != DataType && type != InstructionType && type != UnifiedType) return false;
    cache->Kind = type == DataType          ? CacheKind::Data
                  : type == InstructionType ? CacheKind::Instruction
                                            : CacheKind::Unified;
    cache->Level = Bits(subleaf.Eax, 5, 3);
    cache->Ways = Bits(subleaf.Ebx, 22, 10) + 1;
    cache->FullyAssociative = (subleaf.Eax & FullyAssociativeBit) != 0;
    cache->WaysUnknown = false;
    cache->LineSize = Bits(subleaf.Ebx, 0, 12) + 1;
    cache->SizeKb = SubleafSizeKb(cache->Ways, Bits(subleaf.Ebx, 12, 10) + 1, cache->LineSize,
                                  static_cast<std::uint64_t>(subleaf.Ecx) + 1);
    return true;
}

bool ReadAmdAssociativityCode(std::uint32_t code, CacheFacts* cache) {
    if (code == NoCacheCode) return false;
    cache->Ways = AmdCodeWays[code & 0xF];
    cache->FullyAssociative = code == FullyAssociativeCode;
    cache->WaysUnknown = !cache->FullyAssociative && cache->Ways == 0;
    return true;
}

CacheLeafLines ReadCacheLeafLines(const CpuidSnapshot& cpu) {
    CacheLeafLines lines = {};
    if (ListsCachesInLeaf4(cpu)) {
        AddSubleaves(lines, cpu, 0);
        return lines;
    }
    if (cpu.HasL1CacheLeaf) {
        AddL1Cache(lines, cpu.L1CacheLeaf.Ecx, CacheKind::Data);
        AddL1Cache(lines, cpu.L1CacheLeaf.Edx, CacheKind::Instruction);
    }
    // The first level is 0x80000005's, or the TLB block's.
    if (ListsCachesIn8000001D(cpu)) AddSubleaves(lines, cpu, 2);
    if (cpu.HasL2CacheLeaf) {
        AddAmdCache(lines, 2, Bits(cpu.L2CacheLeaf.Ecx, 16, 16), cpu.L2CacheLeaf.Ecx);
        AddAmdCache(lines, 3, static_cast<std::uint64_t>(Bits(cpu.L2CacheLeaf.Edx, 18, 14)) * 512,
                    cpu.L2CacheLeaf.Edx);
    }
    return lines;
}

CacheFactsLineText FormatCacheFactsLine(const CacheFacts& cache) {
    const bool firstLevelSplit = cache.Level == 1 && cache.Kind != CacheKind::Unified;
    CacheFactsLineText text;
    LineBuffer line = {text, 0};
    Put(line, "\r\n   ");
    PutSize(line, cache.SizeKb);
    if (firstLevelSplit) {
        Put(line, cache.Kind == CacheKind::Data ? "データキャッシュ" : "命令キャッシュ");
    } else {
        Put(line, " L");
        PutNumber(line, cache.Level);
        Put(line, "キャッシュ");
    }
    if (cache.FullyAssociative) {
        Put(line, ", fully associative");
    } else if (!cache.WaysUnknown) {
        Put(line, ", ");
        PutNumber(line, cache.Ways);
        Put(line, firstLevelSplit ? "-way set associative" : "-way");
    }
    Put(line, ", ");
    PutNumber(line, cache.LineSize);
    Put(line, " byte line size");
    return text;
}

ReportText AppendCacheFactsLine(ReportText text, const CacheFacts& cache) {
    return AppendText(text, FormatCacheFactsLine(cache).Text);
}

}  // namespace velk
