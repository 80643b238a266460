// The guard that every text from outside the library passes before it
// enters the report: the processor's vendor and brand, the registry's
// Internet Explorer and Plus! texts, the computer and user names. The report
// prints them as they stand, so without it such a text could begin a line of
// its own, or leave a code page 932 lead byte that swallows the report's
// next byte (its CR) and breaks every reader that decodes the report.
#pragma once

#include "text/report_text.h"

namespace velk {

// Code page 932's bytes that begin a double-byte character, and those that
// may end one.
bool IsCp932LeadByte(unsigned char byte);
bool IsCp932TrailByte(unsigned char byte);

// In place, up to the text's zero: a CR or LF becomes '?', and so does a
// lead byte that no trail byte follows (the zero included). A lead byte
// with its trail byte stays, the pair taken as one character; every other
// byte stays as it is.
void GuardOutsideText(char* text);

// AppendText of an outside text, guarded: the piece is guarded as a text of
// its own, whatever the report holds before it.
ReportText AppendOutsideText(ReportText text, const char* piece);

}  // namespace velk
