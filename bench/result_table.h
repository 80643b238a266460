// The benchmark's output: sections of rows (measure, figure, target,
// verdict) and notes, one per line with tab-separated fields, which the
// runner turns into the printed table and the Markdown file.
#pragma once

#include <string>

namespace velk::bench {

enum class Verdict { None, Holds, Missed };

void PrintSection(const char* name);
void PrintRow(const char* measure, const std::string& figure, const char* target = "",
              Verdict verdict = Verdict::None);
// A row whose measurement waits for a part of the library that is not built
// yet.
void PrintNotAvailable(const char* measure, const char* needs);
void PrintNote(const std::string& text);

Verdict Within(double value, double limit);  // Holds when value <= limit

// printf into a std::string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace velk::bench
