// The growable report text: a NUL-terminated code page 932 text in the
// library's heap, or null before the first piece. It carries no length or
// capacity; every operation measures afresh.
#pragma once

namespace velk {

using ReportText = char*;

// A new heap copy of source (never null) with its NUL, or null when the
// block cannot be obtained. The caller releases it with FreeMemory.
ReportText DuplicateText(const char* source);

// Returns the text followed by piece (never null); a null text starts a new
// text with the piece. On success the old block is released and only the
// result is valid. When the new block cannot be obtained the piece is
// dropped and the text comes back unchanged, so a passing memory shortage
// costs only the pieces it could not hold.
ReportText AppendText(ReportText text, const char* piece);

}  // namespace velk
