// The two-byte characters that code page 932 assigns. A lead byte with a
// trail byte in range may still name no character (0x85 0x40, 0x88 0x40,
// 0xEB 0x40 ...), and a reader that decodes strictly refuses the whole text
// for one such pair.
#pragma once

namespace velk {

// True when lead and trail form a character of code page 932 that every
// reader of it shows alike. The user-defined rows 0xF0-0xF9 do not count:
// their characters are whatever the reading machine's own font holds there.
bool IsCp932AssignedPair(unsigned char lead, unsigned char trail);

}  // namespace velk
