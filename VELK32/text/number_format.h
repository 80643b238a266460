// Number texts for the report lines. Results live in static buffers, so the
// formatters are for the one report being built at a time.
#pragma once

#include <cstdint>

namespace velk {

// The value in plain decimal ("%u"); valid until the next call.
const char* FormatUnsigned(std::uint32_t value);

// The value in decimal with a comma between groups of three digits. Two
// buffers alternate, so a result stays valid until the second call after it
// and an available/total pair can go into one format call.
const char* FormatGrouped(std::uint32_t value);

// The same for a 64-bit count, sharing FormatGrouped's two buffers: a result
// of either formatter stays valid until the second grouped call after it.
const char* FormatGrouped64(std::uint64_t value);

}  // namespace velk
