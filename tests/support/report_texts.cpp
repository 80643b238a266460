/*
 * Copies handed-over texts into strings and then releases the originals, so each may be taken only
 * once; runs of blanks are made here too.
 */
#include "support/report_texts.h"

#include "text/memory.h"

namespace velk::test {

std::string Take(ReportText text) {
    std::string s = text != nullptr ? text : "";
    FreeMemory(text);
    return s;
}

std::string TakeBlock(HGLOBAL block) {
    const char* text = static_cast<const char*>(GlobalLock(block));
    std::string s = text;
    GlobalUnlock(block);
    GlobalFree(block);
    return s;
}

std::string Blanks(std::size_t count) { return std::string(count, ' '); }

}  // namespace velk::test
