// The last block of the report: memory, screen, machine and user names, and
// the local date and time, the report's final line.
#pragma once

#include <cstdint>

#include "report/resource_record.h"
#include "text/report_text.h"

namespace velk {

// Indexed by SYSTEMTIME's wDayOfWeek, 0 = Sunday.
extern const char* const WeekdayNames[7];

// The label, then the available and total bytes grouped in 14 places and
// the same counts in MB.
ReportText AppendMemoryLine(ReportText text, const char* label, std::uint64_t available, std::uint64_t total);

ReportText AppendMemoryLoadLine(ReportText text, std::uint32_t load);

// Resolution and colour depth, then the work area on the same line.
ReportText AppendScreenLine(ReportText text, const ScreenFacts& screen);

// The date-time line, the only piece of the report that ends with CR LF.
ReportText AppendDateLine(ReportText text, const SYSTEMTIME& time);

// Every resource line from a record; a name that could not be read leaves
// its line out, and a name that was read goes through the outside-text
// guard.
ReportText WriteResourceLines(ReportText text, const ResourceRecord& record);

// The driver's section: reads the machine now and writes its lines.
ReportText AppendResourceLines(ReportText text);

}  // namespace velk
