#include "report_selection.h"

/* Lead bytes of code page 932, whatever code page the system itself uses. */
static int IsLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

static DWORD CharacterLength(const char* report, DWORD length, DWORD at) {
    return IsLeadByte((unsigned char)report[at]) && at + 1 < length ? 2 : 1;
}

/* The byte at which the character holding byte `at` starts. */
static DWORD CharacterStart(const char* report, DWORD length, DWORD at) {
    DWORD offset = 0;
    while (offset < length) {
        const DWORD next = offset + CharacterLength(report, length, offset);
        if (next > at) return offset;
        offset = next;
    }
    return length;
}

/* The byte after the character that holds byte `at - 1`. */
static DWORD CharacterEnd(const char* report, DWORD length, DWORD at) {
    if (at == 0) return 0;
    {
        const DWORD start = CharacterStart(report, length, at - 1);
        return start >= length ? length : start + CharacterLength(report, length, start);
    }
}

/* The byte where the character of position `units` starts, counting one
   position per character. */
static DWORD ByteOfCharacter(const char* report, DWORD length, DWORD units) {
    DWORD offset = 0;
    while (offset < length && units > 0) {
        offset += CharacterLength(report, length, offset);
        units--;
    }
    return offset;
}

ByteRange SelectedBytes(const char* report, DWORD length, DWORD start, DWORD end, SelectionUnit unit) {
    ByteRange range;
    if (end < start) {
        const DWORD swap = start;
        start = end;
        end = swap;
    }
    if (start == end) {
        /* Nothing selected stays nothing, wherever the caret stands. */
        range.First = range.End = unit == SelectionInUtf16
                                      ? ByteOfCharacter(report, length, start)
                                      : CharacterStart(report, length, start > length ? length : start);
        return range;
    }
    if (unit == SelectionInUtf16) {
        range.First = ByteOfCharacter(report, length, start);
        range.End = ByteOfCharacter(report, length, end);
    } else {
        range.First = CharacterStart(report, length, start > length ? length : start);
        range.End = CharacterEnd(report, length, end > length ? length : end);
        if (range.End < range.First) range.End = range.First;
    }
    return range;
}
