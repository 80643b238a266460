// The cache information list from CPUID leaf 2 (and the cache leaves that
// cpu/cache_leaf_lines.h reads) and, on AMD processors, the TLB
// information block from leaf 0x80000005.
#pragma once

#include "cpu/cpuid_snapshot.h"
#include "text/report_text.h"

namespace velk {

// Appends the cache information list when leaf 0 names leaf 2 or another
// leaf describes a cache, and the TLB
// information block when the snapshot holds leaf 0x80000005 (an AMD
// processor that has it). Only for a snapshot with CPUID data.
ReportText AppendCacheAndTlbLines(ReportText text, const CpuidSnapshot& cpu);

// The TLB information block from leaf 0x80000005's registers: a heading and
// two columns, the data TLB and cache on the left in cells of 40 bytes, the
// instruction TLB and cache on the right.
ReportText AppendTlbInformationBlock(ReportText text, const CpuidRegisters& leaf);

}  // namespace velk
