// Random processors through the whole processor section: vendor strings
// known, nearly known and made of any bytes; any signatures and feature
// words; brand bytes with zeros and bytes above 0x7F; leaf 2 with 0 to 255
// result sets; any extended leaf ranges; the serial number permission and the
// clock results random too. Whatever the processor says, the section keeps
// its layout.
//
// The cases are made from a seed, the same processors for the same seed:
//   VELK32_FUZZ_SEED   the first case's seed (each further case takes the
//                      next number), 20020704 unless set
//   VELK32_FUZZ_CASES  how many cases, 3000 unless set
// A failure names its case's seed: that seed with VELK32_FUZZ_CASES=1 runs
// that case alone. For example, many more cases under Wine:
//   VELK32_FUZZ_CASES=200000 build/wine-run.sh build/bin/processor_fuzz_tests.exe
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cpu/cpuid_detail_lines.h"
#include "cpu/processor_naming.h"
#include "replay/fake_clock.h"
#include "replay/fake_processor.h"
#include "report/environment_report.h"
#include "support/counting_heap.h"
#include "text/memory.h"
#include "text/report_text.h"

namespace velk {
namespace {

using test::CpuidDump;

constexpr std::uint32_t BrandLeaf = 0x80000002;

// One random processor and the machine facts that go with it.
struct RandomProcessor {
    CpuidDump Dump;
    bool HasCpuid;
    std::uint8_t DivisionFlags;
    std::uint32_t ProcessorType;  // SYSTEM_INFO's, for a processor without CPUID
    std::uint32_t ProcessorCount;
    std::uint32_t ActiveMask;
    bool SerialNumberAllowed;
    std::vector<std::uint32_t> ClockResults;  // tenths of a MHz, one per measurement
};

// std::mt19937 gives the same numbers on every platform for a seed; the
// draws below use its raw output only, never a library distribution.
class Draw {
public:
    explicit Draw(std::uint32_t seed) : engine(seed) {}
    std::uint32_t Bits() { return static_cast<std::uint32_t>(engine()); }
    std::uint32_t Below(std::uint32_t bound) { return Bits() % bound; }
    bool OneIn(std::uint32_t n) { return Below(n) == 0; }
    template <typename T, std::size_t N>
    const T& Among(const T (&choices)[N]) {
        return choices[Below(N)];
    }

private:
    std::mt19937 engine;
};

const char* const KnownVendors[] = {
    "GenuineIntel", "AuthenticAMD", "CyrixInstead", "         IBM", "CentaurHauls",
    "UMC UMC UMC ", "NexGenDriven", "HygonGenuine", "GenuineTMx86",
};

std::uint32_t TextRegister(const unsigned char* bytes) {
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

void SetVendor(RandomProcessor& processor, Draw& draw, std::uint32_t highestLeaf) {
    unsigned char vendor[12];
    const std::uint32_t kind = draw.Below(10);
    if (kind < 7) {
        std::memcpy(vendor, draw.Among(KnownVendors), 12);
        // Now and then one byte off: a near miss of a known vendor.
        if (kind >= 5) vendor[draw.Below(12)] = static_cast<unsigned char>(draw.Bits());
    } else {
        for (unsigned char& byte : vendor) byte = static_cast<unsigned char>(draw.Bits());
    }
    processor.Dump.Leaves[0] = {
        {highestLeaf, TextRegister(vendor), TextRegister(vendor + 8), TextRegister(vendor + 4)}};
}

// Mostly signatures of the families the tables know, some of any bits; now
// and then none at all.
std::uint32_t RandomSignature(Draw& draw) {
    if (draw.OneIn(50)) return 0;
    if (draw.OneIn(4)) return draw.Bits();
    static const std::uint32_t Families[] = {3, 4, 5, 6, 15, 0, 7};
    const std::uint32_t family = draw.OneIn(8) ? draw.Below(16) : draw.Among(Families);
    const std::uint32_t extended = draw.OneIn(4) ? draw.Bits() & 0x0FFF0000 : 0;
    return extended | draw.Below(4) << 12 | family << 8 | draw.Below(256);
}

void StoreBrand(CpuidDump& dump, const unsigned char (&brand)[48]) {
    for (std::uint32_t leaf = 0; leaf < 3; ++leaf) {
        const unsigned char* part = brand + 16 * leaf;
        dump.Leaves[BrandLeaf + leaf] = {
            {TextRegister(part), TextRegister(part + 4), TextRegister(part + 8), TextRegister(part + 12)}};
    }
}

// Brand bytes: printable with leading blanks, any bytes at all (zeros and
// bytes above 0x7F among them), or 48 bytes without a zero anywhere.
void SetBrand(RandomProcessor& processor, Draw& draw) {
    unsigned char brand[48] = {};
    const std::uint32_t kind = draw.Below(3);
    const std::uint32_t blanks = draw.Below(20);
    for (std::uint32_t i = 0; i < 48; ++i) {
        if (kind == 0) {
            brand[i] = i < blanks ? ' ' : static_cast<unsigned char>(0x20 + draw.Below(0x5F));
            if (draw.OneIn(40)) brand[i] = 0;
        } else if (kind == 1) {
            brand[i] = static_cast<unsigned char>(draw.Bits());
        } else {
            brand[i] = static_cast<unsigned char>(1 + draw.Below(255));
        }
    }
    StoreBrand(processor.Dump, brand);
}

CpuidRegisters RandomRegisters(Draw& draw) { return {draw.Bits(), draw.Bits(), draw.Bits(), draw.Bits()}; }

// A leaf that lists a cache per subleaf (4, 0x8000001D): none to 20 lines
// of any registers, where a type of 0 in EAX bits 4-0 ends the list early
// and one in four never ends within 16; or, one time in four, lines that
// name their subleaves out of order.
void SetCacheSubleaves(RandomProcessor& processor, Draw& draw, std::uint32_t leaf) {
    std::vector<CpuidRegisters> lines(draw.Below(21));
    const bool endless = draw.OneIn(4);
    for (CpuidRegisters& line : lines) {
        line = RandomRegisters(draw);
        if (endless && (line.Eax & 0x1F) == 0) line.Eax |= 1 + draw.Below(31);
    }
    processor.Dump.Leaves[leaf] = lines;
    if (!draw.OneIn(4)) return;
    for (const CpuidRegisters& line : lines) processor.Dump.NamedSubleaves[leaf][draw.Below(24)] = line;
}

// Leaf 2: a set count from 0 to 255 and one to four stored result sets of
// random descriptors, which successive runs walk through again and again.
void SetResultSets(RandomProcessor& processor, Draw& draw) {
    std::vector<CpuidRegisters> sets(1 + draw.Below(4));
    for (CpuidRegisters& set : sets) set = RandomRegisters(draw);
    const std::uint32_t count = draw.OneIn(3) ? draw.Below(3) : draw.Below(256);
    sets.front().Eax = (sets.front().Eax & 0xFFFFFF00) | count;
    processor.Dump.Leaves[2] = sets;
}

std::uint32_t RandomHighestExtendedLeaf(Draw& draw) {
    static const std::uint32_t Usual[] = {0,          0x80000000, 0x80000001, 0x80000002,
                                          0x80000004, 0x80000005, 0x80000006, 0x80000008,
                                          0x8000001F, 0x8000FFFF, 0xFFFFFFFF};
    if (draw.OneIn(4)) return draw.Bits();
    return draw.Among(Usual);
}

std::vector<std::uint32_t> RandomClockResults(Draw& draw) {
    std::vector<std::uint32_t> results(10);
    const std::uint32_t kind = draw.Below(4);
    for (std::uint32_t& result : results) {
        // The fake clock takes results below 429,496,730.
        if (kind == 0) result = 0;
        if (kind == 1) result = 1000 + draw.Below(60000);
        if (kind == 2) result = draw.Below(20);
        if (kind == 3) result = draw.Below(429496730);
    }
    return results;
}

RandomProcessor MakeRandomProcessor(std::uint32_t seed) {
    Draw draw(seed);
    RandomProcessor processor;
    static const std::uint32_t StandardLeaves[] = {0, 1, 2, 2, 3, 5, 0xD, 0xFFFFFFFF};
    const std::uint32_t highestStandard = draw.OneIn(8) ? draw.Bits() : draw.Among(StandardLeaves);
    SetVendor(processor, draw, highestStandard);
    processor.Dump.Leaves[1] = {{RandomSignature(draw), draw.Bits(), draw.Bits(), draw.Bits()}};
    SetResultSets(processor, draw);
    processor.Dump.Leaves[3] = {RandomRegisters(draw)};
    processor.Dump.Leaves[0x80000000] = {
        {RandomHighestExtendedLeaf(draw), draw.Bits(), draw.Bits(), draw.Bits()}};
    processor.Dump.Leaves[0x80000001] = {RandomRegisters(draw)};
    SetBrand(processor, draw);
    processor.Dump.Leaves[0x80000005] = {RandomRegisters(draw)};
    processor.Dump.Leaves[0x80000006] = {RandomRegisters(draw)};
    SetCacheSubleaves(processor, draw, 4);
    SetCacheSubleaves(processor, draw, 0x8000001D);

    processor.HasCpuid = !draw.OneIn(16);
    processor.DivisionFlags = static_cast<std::uint8_t>(draw.Bits());
    static const std::uint32_t ProcessorTypes[] = {386, 486, 586, 0, 2200};
    processor.ProcessorType = draw.Among(ProcessorTypes);
    processor.ProcessorCount = draw.OneIn(2) ? 1 : draw.Below(70);
    processor.ActiveMask = draw.Bits();
    processor.SerialNumberAllowed = draw.OneIn(2);
    processor.ClockResults = RandomClockResults(draw);
    // Drawn last, so the cases above stay the ones they were; a leaf 1 ECX
    // of 0 now and then, so the section without the flag block comes up.
    processor.Dump.Leaves[7] = {RandomRegisters(draw)};
    if (draw.OneIn(4)) processor.Dump.Leaves[1].front().Ecx = 0;
    if (draw.OneIn(4)) processor.Dump.Leaves[7].front().Ebx = 0;
    return processor;
}

// The case as a dump that velk-replay reads, for a failure message.
std::string DumpLines(const CpuidDump& dump) {
    std::ostringstream lines;
    char line[64];
    for (const auto& leaf : dump.Leaves) {
        for (const CpuidRegisters& r : leaf.second) {
            std::snprintf(line, sizeof line, "CPUID %08X: %08X-%08X-%08X-%08X\n",
                          static_cast<unsigned>(leaf.first), static_cast<unsigned>(r.Eax),
                          static_cast<unsigned>(r.Ebx), static_cast<unsigned>(r.Ecx),
                          static_cast<unsigned>(r.Edx));
            lines << line;
        }
    }
    return lines.str();
}

// The processor section as the driver writes it, through the driver's own
// steps: the snapshot taken, label, name, count line, then the CPUID
// sections with the clock measured. With leavesRun, every CPUID leaf that
// the section ran, in order; with hasCpuidData, whether the snapshot held
// CPUID data.
std::string SectionOf(const RandomProcessor& random, const CpuidDump& dump,
                      std::vector<std::uint32_t>* leavesRun = nullptr, bool* hasCpuidData = nullptr) {
    test::FakeProcessor processor(dump);
    if (!random.HasCpuid) processor.RemoveCpuid();
    processor.SetDivisionFlags(random.DivisionFlags);
    test::FakeClock clock(random.ClockResults);

    ProcessorSection facts;
    facts.Info = {};
    facts.Info.dwProcessorType = random.ProcessorType;
    facts.Info.dwNumberOfProcessors = random.ProcessorCount;
    facts.Info.dwActiveProcessorMask = random.ActiveMask;
    facts.SerialNumberAllowed = random.SerialNumberAllowed;
    ReportText text = DuplicateText(ProcessorLabel);
    for (int step = 0; step < ProcessorSectionStepCount; ++step)
        text = ProcessorSectionSteps[step].Run(text, facts);
    if (leavesRun != nullptr) *leavesRun = processor.LeavesRun();
    if (hasCpuidData != nullptr) *hasCpuidData = facts.Cpu.Signature != 0;
    std::string section = text != nullptr ? text : "";
    FreeMemory(text);
    return section;
}

// --- What every section must look like ---------------------------------

// A processor's text as the report shows it: the registers' bytes lowest
// first up to the first zero; printable ASCII and the single-byte katakana
// as they are, and a code page 932 lead byte (0x81-0x9F, 0xE0-0xFC) with the
// trail byte after it (0x40-0x7E, 0x80-0xFC) where Windows' own strict
// conversion makes one character of them, but for the user-defined rows
// 0xF0-0xF9; every other byte as '?'.
bool ConvertsAsOneCharacter(char lead, char trail) {
    const unsigned char row = static_cast<unsigned char>(lead);
    if (row >= 0xF0 && row <= 0xF9) return false;
    const char pair[2] = {lead, trail};
    WCHAR wide[2];
    return MultiByteToWideChar(932, MB_ERR_INVALID_CHARS, pair, 2, wide, 2) == 1;
}

std::string ShownText(std::initializer_list<std::uint32_t> registers) {
    std::string bytes;
    for (const std::uint32_t value : registers) {
        for (int b = 0; b < 4; ++b) bytes += static_cast<char>((value >> (8 * b)) & 0xFF);
    }
    bytes = bytes.substr(0, bytes.find('\0'));
    const auto lead = [](unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); };
    const auto trail = [](unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; };
    const auto shown = [](unsigned char c) { return (c >= 0x20 && c <= 0x7E) || (c >= 0xA1 && c <= 0xDF); };
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(bytes[i]);
        if (lead(byte) && i + 1 < bytes.size() && trail(static_cast<unsigned char>(bytes[i + 1])) &&
            ConvertsAsOneCharacter(bytes[i], bytes[i + 1])) {
            text += bytes.substr(i++, 2);
        } else {
            text += shown(byte) ? bytes[i] : '?';
        }
    }
    return text;
}

bool AllOf(const std::string& s, std::size_t from, std::size_t count, const char* set) {
    if (from + count > s.size()) return false;
    for (std::size_t i = from; i < from + count; ++i) {
        if (std::strchr(set, s[i]) == nullptr || s[i] == '\0') return false;
    }
    return true;
}
const char Decimal[] = "0123456789";
const char LowerHex[] = "0123456789abcdef";
const char UpperHex[] = "0123456789ABCDEF";

bool StartsWith(const std::string& s, const std::string& prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

// `prefix`, then `least` to `most` digits of `set`, then `suffix`, and nothing
// else.
bool Number(const std::string& line, const std::string& prefix, const char* set, std::size_t least,
            std::size_t most, const std::string& suffix = "") {
    if (!StartsWith(line, prefix) || line.size() < prefix.size() + suffix.size() + least) return false;
    const std::size_t digits = line.size() - prefix.size() - suffix.size();
    return digits <= most && AllOf(line, prefix.size(), digits, set) &&
           line.compare(prefix.size() + digits, suffix.size(), suffix) == 0;
}

// A two-column row of the TLB block: the left cell padded to 40 bytes.
bool TlbRow(const std::string& line, const std::string& left, const char* leftSet, const std::string& right,
            const char* rightSet, const std::string& unit = "") {
    if (line.size() < 40 || !StartsWith(line, left)) return false;
    std::size_t end = left.size();
    while (end < 40 && std::strchr(leftSet, line[end]) != nullptr) ++end;
    if (end == left.size()) return false;
    std::size_t pad = end;
    if (line.compare(end, unit.size(), unit) == 0) pad += unit.size();
    if (pad > 40 || !AllOf(line, pad, 40 - pad, " ")) return false;
    return Number(line.substr(40), right, rightSet, 1, 3, unit);
}

class SectionCheck {
public:
    // hasCpuidData: the record's Signature after the section was written.
    SectionCheck(const std::string& section, const CpuidDump& dump, bool hasCpuidData)
        : dump_(dump), hasCpuidData_(hasCpuidData) {
        for (std::size_t at = 0;;) {
            const std::size_t end = section.find("\r\n", at);
            lines_.push_back(section.substr(at, end == std::string::npos ? std::string::npos : end - at));
            if (end == std::string::npos) break;
            at = end + 2;
        }
    }

    testing::AssertionResult Run(const std::string& section) {
        for (std::size_t i = 0; i < section.size(); ++i) {
            const bool cr = section[i] == '\r', lf = section[i] == '\n';
            if ((cr && (i + 1 == section.size() || section[i + 1] != '\n')) ||
                (lf && (i == 0 || section[i - 1] != '\r')))
                return testing::AssertionFailure() << "a CR or LF outside a CR LF at byte " << i;
        }
        if (!StartsWith(lines_[0], "プロセッサ   :")) return Fail("the first line is not the processor line");
        next_ = 1;
        Optional(CountLine);
        if (hasCpuidData_) return CpuidSections();
        if (next_ != lines_.size()) return Fail("lines after the processor line without CPUID data");
        return testing::AssertionSuccess();
    }

private:
    enum Outcome { Absent, Present };

    // The count, then one mark for each of the 32 bits of the active mask.
    static bool CountLine(const std::string& l) {
        const std::size_t open = l.find(" [");
        return open != std::string::npos && Number(l.substr(0, open), "プロセッサ数 :", Decimal, 1, 10) &&
               l.size() == open + 2 + 32 + 1 && AllOf(l, open + 2, 32, "ox") && l.back() == ']';
    }

    template <typename Test>
    Outcome Optional(Test test) {
        if (next_ < lines_.size() && test(lines_[next_])) {
            ++next_;
            return Present;
        }
        return Absent;
    }
    template <typename Test>
    bool Expect(Test test) {
        return Optional(test) == Present;
    }
    testing::AssertionResult Fail(const char* what) const {
        const std::size_t shown = next_ < lines_.size() ? next_ : lines_.size() - 1;
        return testing::AssertionFailure()
               << what << " (line " << shown << ": " << testing::PrintToString(lines_[shown]) << ")";
    }

    testing::AssertionResult CpuidSections() {
        if (!Expect([](const std::string& l) { return Number(l, "CPUID        :", LowerHex, 4, 8, "h"); }))
            return Fail("no signature line");
        Optional([](const std::string& l) {
            return StartsWith(l, "Brand ID     :") && AllOf(l, 14, 2, LowerHex) &&
                   l.compare(16, 3, "h (") == 0 && l.size() > 20 && l.back() == ')';
        });
        Optional([](const std::string& l) {
            if (!StartsWith(l, "シリアル番号 :") || l.size() != 14 + 29) return false;
            for (int group = 0; group < 6; ++group) {
                if (!AllOf(l, 14 + 5 * group, 4, UpperHex)) return false;
                if (group < 5 && l[14 + 5 * group + 4] != '-') return false;
            }
            return true;
        });
        if (!Expect([this](const std::string& l) { return l == "ベンダーID   :" + VendorAsShown(); }))
            return Fail("no vendor line with the vendor's bytes");
        Optional([](const std::string& l) {
            const std::size_t point = l.find('.');
            return point != std::string::npos &&
                   Number(l.substr(0, point), "CPUクロック  :", Decimal, 1, 9) &&
                   Number(l.substr(point), ".", Decimal, 1, 1, " MHz");
        });
        if (!Expect([](const std::string& l) {
                return Number(l, "標準CPUID関数:00000000h - ", LowerHex, 8, 8, "h");
            }))
            return Fail("no standard leaf range line");
        Optional([](const std::string& l) {
            return Number(l, "拡張CPUID関数:80000000h - ", LowerHex, 8, 8, "h");
        });
        Optional([](const std::string& l) { return Number(l, "仮想プロセッサの個数:", Decimal, 1, 3); });
        if (next_ + 1 < lines_.size() && lines_[next_].empty() && lines_[next_ + 1] == "キャッシュ情報:") {
            next_ += 2;
            std::vector<std::string> seen;
            while (next_ < lines_.size() && StartsWith(lines_[next_], "   ") && lines_[next_].size() > 3 &&
                   lines_[next_][3] != ' ') {
                for (const std::string& line : seen) {
                    if (line == lines_[next_]) return Fail("a cache line twice");
                }
                seen.push_back(lines_[next_++]);
            }
        }
        if (next_ + 1 < lines_.size() && lines_[next_].empty() && lines_[next_ + 1] == "[TLB情報]") {
            next_ += 2;
            if (!TlbBlock()) return Fail("a TLB row out of its form");
        }
        return FlagBlock();
    }

    bool TlbBlock() {
        const char* const hex = UpperHex;
        // The TLB and the cache associativity rows read alike.
        const auto associativityRow = [hex](const std::string& l) {
            return TlbRow(l, " Associativity: ", hex, " Associativity: ", hex, "h") &&
                   l.size() == 40 + 18 + 1;
        };
        return Expect([](const std::string& l) {
                   return l == " <データTLB>" + std::string(39 - 11, ' ') + "<命令TLB>";
               }) &&
               Expect(associativityRow) && Expect([](const std::string& l) {
                   return TlbRow(l, " #エントリ    : ", Decimal, " #エントリ    : ", Decimal);
               }) &&
               Expect([](const std::string& l) {
                   return l == "[L1データキャッシュ]" + std::string(40 - 20, ' ') + "[L1命令キャッシュ]";
               }) &&
               Expect([](const std::string& l) {
                   return TlbRow(l, " サイズ       : ", Decimal, " サイズ       : ", Decimal, "KB");
               }) &&
               Expect(associativityRow) && Expect([](const std::string& l) {
                   return TlbRow(l, " Lines per Tag: ", Decimal, " Lines per Tag: ", Decimal);
               }) &&
               Expect([](const std::string& l) {
                   return TlbRow(l, " Line size    : ", Decimal, " Line size    : ", Decimal, "bytes");
               });
    }

    // The heading and exactly 32 rows, bit 0 to bit 31, each column 37 bytes:
    // the bit right-aligned in two places, a hyphen, the name padded to 32
    // bytes, a colon and the bit's value.
    testing::AssertionResult FlagBlock() {
        static const char Standard[] = "[CPUID標準機能フラグ]";
        static const std::string Extended =
            std::string(Standard) + std::string(18, ' ') + "[CPUID拡張機能フラグ";
        static const std::string Headings[] = {Standard, Extended + "(Cyrix)]", Extended + "(AMD)]",
                                               Extended + "(Intel)]", Extended + "]"};
        if (next_ + 1 >= lines_.size() || !lines_[next_].empty())
            return Fail("no empty line before the flag block");
        ++next_;
        int columns = 0;
        for (int i = 0; i < 5; ++i) {
            if (lines_[next_] == Headings[i]) columns = i == 0 ? 1 : 2;
        }
        if (columns == 0) return Fail("no flag heading");
        ++next_;
        if (const char* fault = FlagRows(columns)) return Fail(fault);
        return LaterFlagBlock();
    }

    // 32 rows from next_ on, bit 0 to 31, in one or two columns; null when
    // they are, else what is wrong.
    const char* FlagRows(int columns) {
        for (int bit = 0; bit < 32; ++bit, ++next_) {
            if (next_ >= lines_.size()) return "fewer than 32 flag rows";
            const std::string& row = lines_[next_];
            char number[4];
            std::snprintf(number, sizeof number, "%2d-", bit);
            const auto column = [&](std::size_t at) {
                return row.compare(at, 3, number) == 0 && row[at + 35] == ':' &&
                       (row[at + 36] == '0' || row[at + 36] == '1');
            };
            if (row.size() != (columns == 1 ? 37u : 76u) || !column(0) ||
                (columns == 2 && (row.compare(37, 2, "  ") != 0 || !column(39))))
                return "a flag row out of its form";
        }
        return nullptr;
    }

    // After the table, the block of leaf 1 ECX and, where leaf 0 names leaf
    // 7, leaf 7 EBX: there exactly when one of them sets a bit, in the
    // table's rows, and the last lines of the section.
    testing::AssertionResult LaterFlagBlock() {
        static const std::string Ecx = "[CPUID標準機能フラグ(ECX)]";
        static const std::string EcxAndLeaf7 =
            Ecx + std::string(13, ' ') + "[CPUID構造化拡張機能フラグ(EBX)]";
        const bool hasLeaf7 = dump_.Leaves.at(0).front().Eax >= 7;
        const bool shown =
            dump_.Leaves.at(1).front().Ecx != 0 || (hasLeaf7 && dump_.Leaves.at(7).front().Ebx != 0);
        if (!shown) {
            if (next_ != lines_.size()) return Fail("lines after the 32nd flag row");
            return testing::AssertionSuccess();
        }
        if (next_ + 1 >= lines_.size() || !lines_[next_].empty())
            return Fail("no flag block after the table");
        ++next_;
        if (lines_[next_] != (hasLeaf7 ? EcxAndLeaf7 : Ecx)) return Fail("no flag block heading");
        ++next_;
        if (const char* fault = FlagRows(hasLeaf7 ? 2 : 1)) return Fail(fault);
        if (next_ != lines_.size()) return Fail("lines after the flag block");
        return testing::AssertionSuccess();
    }

    // The vendor's 12 bytes as the line shows them.
    std::string VendorAsShown() const {
        const CpuidRegisters& leaf0 = dump_.Leaves.at(0).front();
        return ShownText({leaf0.Ebx, leaf0.Edx, leaf0.Ecx});
    }

    const CpuidDump& dump_;
    const bool hasCpuidData_;
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
};

// The processor's name as the section shows it, from the first line.
std::string NameOf(const std::string& section) {
    const std::string label = "プロセッサ   :";
    return section.substr(label.size(), section.find("\r\n") - label.size());
}

// The brand name of a dump as the report shows it: its 48 bytes up to the
// first zero, leading blanks skipped.
std::string BrandNameOf(const CpuidDump& dump) {
    const auto leaf = [&dump](std::uint32_t number) { return dump.Leaves.at(number).front(); };
    const CpuidRegisters a = leaf(BrandLeaf), b = leaf(BrandLeaf + 1), c = leaf(BrandLeaf + 2);
    const std::string brand =
        ShownText({a.Eax, a.Ebx, a.Ecx, a.Edx, b.Eax, b.Ebx, b.Ecx, b.Edx, c.Eax, c.Ebx, c.Ecx, c.Edx});
    return brand.substr(std::min(brand.find_first_not_of(' '), brand.size()));
}

// One snapshot per section: each leaf that the section reads at most once,
// leaf 2 once for each result set that its first count byte names (once
// for a count of 0), and no other leaf.
testing::AssertionResult RanEachLeafOnce(const std::vector<std::uint32_t>& leavesRun, const CpuidDump& dump) {
    static const std::uint32_t ReadLeaves[] = {
        0, 1, 3, 7, 0x80000000, 0x80000001, 0x80000002, 0x80000003, 0x80000004, 0x80000005, 0x80000006};
    // The leaves that list a cache per subleaf, read at most 16 times.
    static const std::uint32_t SubleafLeaves[] = {4, 0x8000001D};
    for (const std::uint32_t leaf : SubleafLeaves) {
        if (std::count(leavesRun.begin(), leavesRun.end(), leaf) > 16)
            return testing::AssertionFailure() << "leaf " << std::hex << leaf << " ran more than 16 times";
    }
    for (const std::uint32_t leaf : leavesRun) {
        if (leaf != 2 && leaf != 4 && leaf != 0x8000001D &&
            std::find(std::begin(ReadLeaves), std::end(ReadLeaves), leaf) == std::end(ReadLeaves))
            return testing::AssertionFailure() << "leaf " << std::hex << leaf << " is none the report reads";
    }
    for (const std::uint32_t leaf : ReadLeaves) {
        if (std::count(leavesRun.begin(), leavesRun.end(), leaf) > 1)
            return testing::AssertionFailure() << "leaf " << std::hex << leaf << " ran more than once";
    }
    const std::uint32_t sets = dump.Leaves.at(2).front().Eax & 0xFF;
    const auto leaf2Runs = std::count(leavesRun.begin(), leavesRun.end(), std::uint32_t{2});
    if (leaf2Runs > static_cast<long>(sets == 0 ? 1 : sets))
        return testing::AssertionFailure() << "leaf 2 ran " << leaf2Runs << " times for " << sets << " sets";
    return testing::AssertionSuccess();
}

std::uint32_t EnvironmentNumber(const char* name, std::uint32_t otherwise) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? static_cast<std::uint32_t>(std::strtoul(value, nullptr, 0))
                                              : otherwise;
}

TEST(ProcessorFuzz, RandomProcessorsKeepTheSectionsLayout) {
    const std::uint32_t firstSeed = EnvironmentNumber("VELK32_FUZZ_SEED", 20020704);
    const std::uint32_t cases = EnvironmentNumber("VELK32_FUZZ_CASES", 3000);
    // The same brand bytes for every case's second run, to tell a name
    // read from the brand string from one that does not depend on it.
    static const unsigned char Marker[48] = "VELK fuzz marker brand";
    const std::string markerName = reinterpret_cast<const char*>(Marker);
    unsigned char blankBrand[48];
    std::memset(blankBrand, ' ', sizeof blankBrand);
    // How often each part of the section came up, so that a generator that
    // stopped reaching one shows.
    static const char* const Parts[] = {
        "プロセッサ数 :",
        "CPUID        :",
        "Brand ID     :",
        "シリアル番号 :",
        "CPUクロック  :",
        "拡張CPUID関数:",
        "仮想プロセッサの個数:",
        "キャッシュ情報:\r\n   ",
        "[TLB情報]",
        "(Cyrix)]",
        "(AMD)]",
        "(Intel)]",
        "[CPUID拡張機能フラグ]",
        "[CPUID標準機能フラグ]\r\n",
        "[CPUID標準機能フラグ(ECX)]\r\n",
        "[CPUID構造化拡張機能フラグ(EBX)]",
    };
    unsigned seen[sizeof Parts / sizeof Parts[0]] = {};
    unsigned namedByBrand = 0;
    unsigned failures = 0;
    for (std::uint32_t i = 0; i < cases && failures < 5; ++i) {
        const std::uint32_t seed = firstSeed + i;
        SCOPED_TRACE(testing::Message() << "case seed " << seed << " (VELK32_FUZZ_SEED=" << seed
                                        << " VELK32_FUZZ_CASES=1 runs it alone)");
        const RandomProcessor random = MakeRandomProcessor(seed);
        std::vector<std::uint32_t> leavesRun;
        bool hasCpuidData = false;
        const std::string section = SectionOf(random, random.Dump, &leavesRun, &hasCpuidData);
        const testing::AssertionResult layout = SectionCheck(section, random.Dump, hasCpuidData).Run(section);
        EXPECT_TRUE(layout) << "\nthe section:\n"
                            << testing::PrintToString(section) << "\nthe processor:\n"
                            << DumpLines(random.Dump);
        // The name is the brand string's bytes within its 48, or a name that
        // the brand bytes do not change, or, for a processor newer than the
        // tables whose brand string shows nothing, the tables' name: the one
        // it has with a brand string of blanks.
        CpuidDump rebranded = random.Dump;
        StoreBrand(rebranded, Marker);
        const std::string name = NameOf(section);
        const std::string nameWithMarker = NameOf(SectionOf(random, rebranded));
        const bool byBrand = name == BrandNameOf(random.Dump) && nameWithMarker == markerName;
        bool keptForEmptyBrand = false;
        if (!byBrand && name != nameWithMarker && BrandNameOf(random.Dump).empty()) {
            CpuidDump blank = random.Dump;
            StoreBrand(blank, blankBrand);
            keptForEmptyBrand =
                nameWithMarker == markerName && !name.empty() && name == NameOf(SectionOf(random, blank));
        }
        const bool named = byBrand || name == nameWithMarker || keptForEmptyBrand;
        EXPECT_TRUE(named) << "name " << testing::PrintToString(name) << ", with other brand bytes "
                           << testing::PrintToString(nameWithMarker);
        const testing::AssertionResult once = RanEachLeafOnce(leavesRun, random.Dump);
        EXPECT_TRUE(once);
        if (!layout || !named || !once) ++failures;
        for (std::size_t part = 0; part < sizeof Parts / sizeof Parts[0]; ++part) {
            if (section.find(Parts[part]) != std::string::npos) ++seen[part];
        }
        if (byBrand) ++namedByBrand;
    }
    if (cases >= 1000) {
        for (std::size_t part = 0; part < sizeof Parts / sizeof Parts[0]; ++part) {
            EXPECT_GT(seen[part], 0u) << "no case reached " << testing::PrintToString(Parts[part]);
        }
        EXPECT_GT(namedByBrand, 0u) << "no case was named by its brand string";
    }
}

}  // namespace
}  // namespace velk
