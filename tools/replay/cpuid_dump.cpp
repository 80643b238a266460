/*
 * Turns the text of a recorded CPUID dump into tables of register sets and answers leaf and
 * subleaf queries from them. ReadCpuidDump loads a file and passes its text to ParseCpuidDump,
 * which runs a LineReader over each line and files the registers by leaf, and by subleaf too where
 * the line names one. SubleafAnswer then looks in those tables. A failed parse leaves the lines
 * before the bad one in the dump, so its content counts only after a result of true.
 */
#include "replay/cpuid_dump.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace velk::test {

namespace {

// A cursor over one line: each step that succeeds moves at_ past what it matched, so calls chained
// with && read the line from left to right.
class LineReader {
public:
    explicit LineReader(const std::string& line) : line_(line) {}

    bool Word(const char* word) {
        const std::string w = word;
        // at_ never passes the end of the line, so compare cannot throw; a remainder that is too
        // short just compares unequal.
        if (line_.compare(at_, w.size(), w) != 0) return false;
        at_ += w.size();
        return true;
    }

    // Exactly eight hexadecimal digits.
    bool Hex32(std::uint32_t* value) {
        if (at_ + 8 > line_.size()) return false;
        std::uint32_t v = 0;
        for (std::size_t i = at_; i < at_ + 8; ++i) {
            const unsigned char c = static_cast<unsigned char>(line_[i]);
            if (!std::isxdigit(c)) return false;
            // Each digit shifts the value by four bits: after "1", a "b" or "B" gives 1 * 16 + 11
            // = 27.
            v = v * 16 + static_cast<std::uint32_t>(std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10);
        }
        // A ninth digit refuses the number instead of leaving a stray digit for the next step.
        if (at_ + 8 < line_.size() && std::isxdigit(static_cast<unsigned char>(line_[at_ + 8]))) return false;
        at_ += 8;
        *value = v;
        return true;
    }

    // Blanks and tabs, at least `minimum` of them.
    bool Space(std::size_t minimum) {
        const std::size_t start = at_;
        while (at_ < line_.size() && (line_[at_] == ' ' || line_[at_] == '\t')) ++at_;
        return at_ - start >= minimum;
    }

    // A hyphen or some blanks between two registers.
    bool Separator() {
        // The hyphen must touch both registers: in "0000000A - 0000000B" the blank is taken as the
        // separator and Hex32 then fails on the hyphen.
        if (at_ < line_.size() && line_[at_] == '-') {
            ++at_;
            return true;
        }
        return Space(1);
    }

    // The end of the line, or blanks before an annotation.
    bool EndOrAnnotation() { return at_ == line_.size() || Space(1); }

private:
    // Only a reference, so the string must outlive the reader.
    const std::string& line_;
    std::size_t at_ = 0;
};

bool ParseCpuidLine(const std::string& line, std::uint32_t* leaf, CpuidRegisters* r) {
    LineReader in(line);
    if (!in.Word("CPUID") || !in.Space(1) || !in.Hex32(leaf)) return false;
    // Blanks, a colon, or a colon with blanks on either side or both.
    const bool blanksBefore = in.Space(1);
    const bool colon = in.Word(":");
    in.Space(0);
    return (blanksBefore || colon) && in.Hex32(&r->Eax) && in.Separator() && in.Hex32(&r->Ebx) &&
           in.Separator() && in.Hex32(&r->Ecx) && in.Separator() && in.Hex32(&r->Edx) && in.EndOrAnnotation();
}

// The subleaf of an annotation "[SL nn]" after the registers: one to eight
// hex digits.
bool NamedSubleaf(const std::string& line, std::uint32_t* subleaf) {
    const std::size_t at = line.find("[SL ");
    if (at == std::string::npos) return false;
    std::uint32_t value = 0;
    std::size_t i = at + 4;
    for (; i < line.size() && i < at + 12 && std::isxdigit(static_cast<unsigned char>(line[i])); ++i) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        value =
            value * 16 + static_cast<std::uint32_t>(std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10);
    }
    // No digit, more than eight, or no closing bracket means no named subleaf; the line still
    // counts as an ordinary answer. "[SL 1F]" gives 1 * 16 + 15 = 31.
    if (i == at + 4 || i >= line.size() || line[i] != ']') return false;
    *subleaf = value;
    return true;
}

}  // namespace

bool ParseCpuidDump(const std::string& text, CpuidDump* dump, std::string* error) {
    dump->Leaves.clear();
    dump->NamedSubleaves.clear();
    std::istringstream lines(text);
    std::string line;
    // Comments and blank lines are counted too, so the number in an error matches the line in the
    // file.
    for (int number = 1; std::getline(lines, line); ++number) {
        // getline removes only the line feed, and ReadCpuidDump opens the file in binary mode, so
        // a CRLF file leaves a carriage return here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;

        std::uint32_t leaf = 0;
        CpuidRegisters r = {};
        if (!ParseCpuidLine(line.substr(first), &leaf, &r)) {
            *error = "line " + std::to_string(number) + " is not a CPUID line: " + line;
            return false;
        }
        dump->Leaves[leaf].push_back(r);
        std::uint32_t subleaf = 0;
        // emplace keeps an entry that is already there, which is how the first line of a repeated
        // subleaf wins.
        if (NamedSubleaf(line, &subleaf)) dump->NamedSubleaves[leaf].emplace(subleaf, r);
    }
    if (dump->Leaves.count(0) == 0) {
        *error = "no leaf 0 (CPUID 00000000), so no processor to replay";
        return false;
    }
    return true;
}

CpuidRegisters SubleafAnswer(const CpuidDump& dump, std::uint32_t leaf, std::uint32_t subleaf) {
    const auto named = dump.NamedSubleaves.find(leaf);
    // One named line is enough to leave file order aside for the whole leaf: with only "[SL 00]"
    // and "[SL 01]" present, subleaf 2 answers zeros.
    if (named != dump.NamedSubleaves.end()) {
        const auto answer = named->second.find(subleaf);
        return answer != named->second.end() ? answer->second : CpuidRegisters{};
    }
    const auto lines = dump.Leaves.find(leaf);
    if (lines == dump.Leaves.end() || subleaf >= lines->second.size()) return CpuidRegisters{};
    return lines->second[subleaf];
}

bool ReadCpuidDump(const std::string& path, CpuidDump* dump, std::string* error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        *error = "cannot open " + path;
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (!ParseCpuidDump(text.str(), dump, error)) {
        *error = path + ": " + *error;
        return false;
    }
    return true;
}

}  // namespace velk::test
