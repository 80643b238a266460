// The cache information list from CPUID leaf 2 and, on AMD processors, the
// TLB information block from leaf 0x80000005.
#pragma once

#include "cpu/processor_record.h"
#include "text/report_text.h"

namespace velk {

// Appends the cache information list when leaf 0 names leaf 2, and the TLB
// information block when the vendor class is AMD and the processor has leaf
// 0x80000005. Overwrites LastRegisters; only for a processor with CPUID.
ReportText AppendCacheAndTlbLines(ReportText text);

// The TLB information block from leaf 0x80000005's registers: a heading and
// two columns, the data TLB and cache on the left in cells of 40 bytes, the
// instruction TLB and cache on the right.
ReportText AppendTlbInformationBlock(ReportText text, const CpuidRegisters& leaf);

}  // namespace velk
