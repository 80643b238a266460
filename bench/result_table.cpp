/*
 * Turns measurements into text and writes them to standard output as tab-separated rows, flushed
 * one by one so finished rows survive a later crash.
 */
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
    // An empty verdict still leaves its tab, so the row keeps four fields.
    return "";
}

}  // namespace

void PrintRow(const char* measure, const std::string& figure, const char* target, Verdict verdict) {
    std::printf("%s\t%s\t%s\t%s\n", measure, figure.c_str(), target, VerdictText(verdict));
    std::fflush(stdout);
}

// A NaN value compares false and so counts as Missed.
Verdict Within(double value, double limit) { return value <= limit ? Verdict::Holds : Verdict::Missed; }

std::string Format(const char* format, ...) {
    char buffer[1024];
    va_list arguments;
    va_start(arguments, format);
    // Text beyond 1023 characters is cut, still NUL-terminated.
    std::vsnprintf(buffer, sizeof(buffer), format, arguments);
    va_end(arguments);
    return buffer;
}

std::string MillisecondsFigure(const Summary& summary) {
    return Format("%.3f / %.3f / %.3f ms", summary.Median, summary.P95, summary.Minimum);
}

}  // namespace velk::bench
