// The report's texts as strings for comparisons: a ReportText or the block a
// caller is handed taken over (copied and released), and runs of blanks.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

#include "text/report_text.h"

namespace velk::test {

// The text, released with FreeMemory; null reads as the empty text.
std::string Take(ReportText text);
// The text of a global block as velk32_GetEnvironment hands it over, the
// block freed.
std::string TakeBlock(HGLOBAL block);
std::string Blanks(std::size_t count);

}  // namespace velk::test
