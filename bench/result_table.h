// The benchmark's output: one row of the table per line, its measure,
// figure, target and verdict separated by tabs, for the runner to print.
#pragma once

#include <string>

#include "sample_summary.h"

namespace velk::bench {

enum class Verdict { None, Holds, Missed };

void PrintRow(const char* measure, const std::string& figure, const char* target = "",
              Verdict verdict = Verdict::None);

Verdict Within(double value, double limit);  // Holds when value <= limit

// printf into a std::string.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

// "median / p95 / min ms" of a series of times in milliseconds.
std::string MillisecondsFigure(const Summary& summary);

}  // namespace velk::bench
