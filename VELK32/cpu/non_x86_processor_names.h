#pragma once

#include <cstdint>

namespace velk {

// The constant processor name for every architecture other than x86.
const char* NameNonX86Processor(std::uint16_t architecture, std::uint16_t level);

}  // namespace velk
