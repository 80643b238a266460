// Timing with the performance counter, and the figures the benchmark quotes
// for a series of samples.
#pragma once

#include <cstdint>
#include <vector>

namespace velk::bench {

// The performance counter now, and the milliseconds between two readings.
std::int64_t CounterNow();
double MillisecondsBetween(std::int64_t from, std::int64_t to);

struct Summary {
    double Median;
    double P95;  // nearest rank: the smallest sample that 95 % of the samples do not exceed
    double Minimum;
    double Maximum;
};

// The median of an even count is the mean of the two middle samples. An
// empty series summarises as zeros.
Summary Summarise(std::vector<double> samples);

}  // namespace velk::bench
