#include "cpu/cache_tlb_lines.h"

#include <windows.h>

#include <cstdint>
#include <cstring>

#include "cpu/cache_descriptor_lines.h"
#include "cpu/cache_descriptor_search.h"
#include "cpu/cache_leaf_lines.h"

namespace velk {

namespace {

const char CacheInformationHeading[] = "\r\n\r\nキャッシュ情報:";

constexpr std::uint32_t DescriptorLeaf = 2;

// One byte of a leaf 0x80000005 register; a null register stands for a row
// without values.
struct TlbField {
    std::uint32_t CpuidRegisters::*Register;
    int Byte;  // 0 is bits 0-7
};

constexpr TlbField NoValue = {nullptr, 0};

struct TlbRow {
    const char* RowFormat;   // the left cell through %-40s (or %-39s), then the right value
    const char* LeftFormat;  // the left cell on its own
    TlbField Left;
    TlbField Right;
};

// clang-format off
// The left cell is formatted first and padded by bytes, so the right column
// starts 40 bytes into every row, double-byte characters and all.
// EBX: data TLB associativity and entries, instruction TLB associativity and
// entries (bits 31-0); ECX the data cache, EDX the instruction cache: size
// in KB, associativity, lines per tag, line size.
//   Row format                                       Left cell format           Left            Right
const TlbRow TlbRows[] = {
    {"\r\n\r\n[TLB情報]\r\n %-39s<命令TLB>",          "<データTLB>",             NoValue,                      NoValue},
    {"\r\n%-40s Associativity: %02Xh",                " Associativity: %02Xh",   {&CpuidRegisters::Ebx, 3},    {&CpuidRegisters::Ebx, 1}},
    {"\r\n%-40s #エントリ    : %u",                   " #エントリ    : %u",      {&CpuidRegisters::Ebx, 2},    {&CpuidRegisters::Ebx, 0}},
    {"\r\n%-40s[L1命令キャッシュ]",                   "[L1データキャッシュ]",    NoValue,                      NoValue},
    {"\r\n%-40s サイズ       : %uKB",                 " サイズ       : %dKB",    {&CpuidRegisters::Ecx, 3},    {&CpuidRegisters::Edx, 3}},
    {"\r\n%-40s Associativity: %02Xh",                " Associativity: %02Xh",   {&CpuidRegisters::Ecx, 2},    {&CpuidRegisters::Edx, 2}},
    {"\r\n%-40s Lines per Tag: %u",                   " Lines per Tag: %u",      {&CpuidRegisters::Ecx, 1},    {&CpuidRegisters::Edx, 1}},
    {"\r\n%-40s Line size    : %ubytes",              " Line size    : %ubytes", {&CpuidRegisters::Ecx, 0},    {&CpuidRegisters::Edx, 0}},
};
// clang-format on

// A byte, so the signed and the unsigned conversions print the same digits.
int FieldValue(const CpuidRegisters& leaf, const TlbField& field) {
    return static_cast<int>((leaf.*field.Register >> (8 * field.Byte)) & 0xFF);
}

ReportText AppendTlbRow(ReportText text, const TlbRow& row, const CpuidRegisters& leaf) {
    char cell[64];
    char line[128];
    if (row.Left.Register == nullptr) {
        wsprintfA(line, row.RowFormat, row.LeftFormat);
    } else {
        wsprintfA(cell, row.LeftFormat, FieldValue(leaf, row.Left));
        wsprintfA(line, row.RowFormat, cell, FieldValue(leaf, row.Right));
    }
    return AppendText(text, line);
}

// Whether the list holds the line (CR LF and its text) already, ended by
// the next CR LF or the end of the text.
bool ListHoldsLine(const char* list, const char* line, std::size_t length) {
    for (const char* at = list; *at != '\0'; ++at) {
        std::size_t same = 0;
        while (same < length && at[same] != '\0' && at[same] == line[same]) ++same;
        if (same == length && (at[length] == '\0' || at[length] == '\r')) return true;
    }
    return false;
}

// Appends each line of lines (one or more, each beginning with CR LF) that
// the list does not hold yet: Intel gives some later descriptors the
// meaning of another (0x5A and the first TLB of 0x63, 0x4B and 0xE4), and a
// processor that lists both shows that cache once. None of the 41 rows
// shares a line with another or with a later one, and they come first.
ReportText AppendNewLines(ReportText text, std::size_t listStart, const char* lines) {
    while (*lines != '\0') {
        const char* next = lines + 2;
        while (*next != '\0' && !(next[0] == '\r' && next[1] == '\n')) ++next;
        const std::size_t length = static_cast<std::size_t>(next - lines);
        if (text == nullptr || !ListHoldsLine(text + listStart, lines, length)) {
            char line[160];
            if (length < sizeof line) {
                std::memcpy(line, lines, length);
                line[length] = '\0';
                text = AppendText(text, line);
            }
        }
        lines = next;
    }
    return text;
}

// The heading stands for leaf 2 itself, also when no set lists a
// descriptor the table knows; without leaf 2, for the lines of the other
// cache leaves when there are any.
ReportText AppendCacheInformationList(ReportText text, const CpuidSnapshot& cpu) {
    const CacheLeafLines caches = ReadCacheLeafLines(cpu);
    if (cpu.HighestStandardLeaf < DescriptorLeaf && caches.Count == 0) return text;
    const std::size_t listStart = text != nullptr ? std::strlen(text) : 0;
    text = AppendText(text, CacheInformationHeading);
    const bool cyrixDescriptors = UsesCyrixDescriptors(cpu.VendorString);
    for (std::size_t i = 0; i < CacheDescriptorLineCount; ++i) {
        const CacheDescriptorLine& row = CacheDescriptorLines[i];
        if (HasCacheDescriptor(cpu, row.Descriptor))
            text =
                AppendNewLines(text, listStart, CacheDescriptorLineFor(row, cyrixDescriptors, cpu.Signature));
    }
    for (unsigned i = 0; i < caches.Count; ++i)
        text = AppendNewLines(text, listStart, FormatCacheFactsLine(caches.Caches[i]).Text);
    return text;
}

}  // namespace

ReportText AppendTlbInformationBlock(ReportText text, const CpuidRegisters& leaf) {
    for (const TlbRow& row : TlbRows) text = AppendTlbRow(text, row, leaf);
    return text;
}

ReportText AppendCacheAndTlbLines(ReportText text, const CpuidSnapshot& cpu) {
    text = AppendCacheInformationList(text, cpu);
    // The snapshot holds the leaf for an AMD processor that has it only.
    if (!cpu.HasAmdL1Leaf) return text;
    return AppendTlbInformationBlock(text, cpu.AmdL1Leaf);
}

}  // namespace velk
