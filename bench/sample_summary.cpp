/*
 * Reads the performance counter, converts tick differences to milliseconds and reduces a series of
 * samples to its summary figures.
 */
#include "sample_summary.h"

#include <windows.h>

#include <algorithm>

namespace velk::bench {

std::int64_t CounterNow() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

double MillisecondsBetween(std::int64_t from, std::int64_t to) {
    // Read once, on the first call: the frequency stays fixed while the system runs.
    static const double TicksPerMillisecond = [] {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        return static_cast<double>(frequency.QuadPart) / 1000.0;
    }();
    return static_cast<double>(to - from) / TicksPerMillisecond;
}

Summary Summarise(std::vector<double> samples) {
    if (samples.empty()) return {0, 0, 0, 0};
    std::sort(samples.begin(), samples.end());
    const std::size_t count = samples.size();
    const double median =
        count % 2 == 1 ? samples[count / 2] : (samples[count / 2 - 1] + samples[count / 2]) / 2;
    // Nearest rank: ceil(0.95 x count), counted from 1.
    const std::size_t rank = (count * 95 + 99) / 100;
    // Rank counts from 1, hence the - 1: 20 samples give 1999 / 100 = 19, so samples[18]; 10 give
    // rank 10, the maximum.
    return {median, samples[rank - 1], samples.front(), samples.back()};
}

}  // namespace velk::bench
