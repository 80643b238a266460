// The guard that every text from outside the library passes before it
// enters the report: the processor's vendor and brand, the registry's
// Internet Explorer and Plus! texts, the computer and user names. The report
// prints them as they stand, so without it such a text could begin a line of
// its own, carry a terminal's escape sequences to a console, or hold bytes
// that a strict reader of code page 932 refuses, which makes it refuse the
// whole report.
#pragma once

#include "text/report_text.h"

namespace velk {

// Code page 932's bytes that begin a double-byte character, and those that
// may end one.
bool IsCp932LeadByte(unsigned char byte);
bool IsCp932TrailByte(unsigned char byte);

// In place, up to the text's zero, keeps what every reader of code page 932
// accepts and shows alike: printable ASCII (0x20-0x7E), the single-byte
// katakana (0xA1-0xDF) and the pairs that code page 932 assigns
// (IsCp932AssignedPair). Everything else becomes '?': a control byte (CR and
// LF among them, and DEL), 0x80, 0xA0 and 0xFD-0xFF, and a lead byte that
// begins no assigned pair, whatever follows it (the zero included). Such a
// lead byte gives one '?' and the byte after it is read on its own, as a
// strict reader reads on after it: so a pair that names nothing costs one
// '?', and no byte after it, a letter or the start of a character, is lost
// with it. The text keeps its length.
void GuardOutsideText(char* text);

// AppendText of an outside text, guarded: the piece is guarded as a text of
// its own, whatever the report holds before it.
ReportText AppendOutsideText(ReportText text, const char* piece);

}  // namespace velk
