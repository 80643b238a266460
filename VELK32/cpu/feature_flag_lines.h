// The table of CPUID feature flags that ends the processor section: the
// standard flags, and beside them the extended flags named by vendor class;
// after it the block of the flags the table predates.
#pragma once

#include "cpu/cpuid_snapshot.h"
#include "text/report_text.h"

namespace velk {

// A heading and 32 rows, bit 0 to 31. One column of standard flags, or two
// when the processor reports extended leaves beyond 0x80000001. Then, when
// leaf 1 ECX or leaf 7 EBX sets a bit, the block of those flags in the same
// rows: leaf 1 ECX, and beside it leaf 7 EBX where leaf 0 names leaf 7.
ReportText AppendFeatureFlagLines(ReportText text, const CpuidSnapshot& cpu);

}  // namespace velk
