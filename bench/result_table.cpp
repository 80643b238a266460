#include "result_table.h"

#include <cstdarg>
#include <cstdio>

namespace velk::bench {

namespace {

const char* VerdictText(Verdict verdict) {
    switch (verdict) {
        case Verdict::Holds:
            return "holds";
        case Verdict::Missed:
            return "missed";
        case Verdict::None:
            break;
    }
    return "";
}

}  // namespace

void PrintSection(const char* name) { std::printf("section\t%s\n", name); }

void PrintRow(const char* measure, const std::string& figure, const char* target, Verdict verdict) {
    std::printf("row\t%s\t%s\t%s\t%s\n", measure, figure.c_str(), target, VerdictText(verdict));
    std::fflush(stdout);
}

void PrintNotAvailable(const char* measure, const char* needs) {
    PrintRow(measure, Format("not available yet (needs %s)", needs));
}

void PrintNote(const std::string& text) {
    std::printf("note\t%s\n", text.c_str());
    std::fflush(stdout);
}

Verdict Within(double value, double limit) { return value <= limit ? Verdict::Holds : Verdict::Missed; }

std::string Format(const char* format, ...) {
    char buffer[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof(buffer), format, arguments);
    va_end(arguments);
    return buffer;
}

}  // namespace velk::bench
