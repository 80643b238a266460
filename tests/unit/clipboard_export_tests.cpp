/*
 * Drives velk32_CopyToClipboard against a fake clipboard and fake global memory calls, and checks
 * its result, the order of the logged calls and who ends up owning the blocks. The fixture puts
 * plain functions into two platform seams, and these share one global record that holds both the
 * answers to give and what was seen. A test sets the answers, makes the call, then reads the
 * record. SetUp wipes that record, so it has to run before the answers are set.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report/clipboard_export.h"
#include "report/report_platform.h"
#include "support/counting_heap.h"
#include "velk32.h"
#include "velk32_version.h"

namespace velk {
namespace {

using test::CountingHeap;

// A clipboard that logs every call, and takes or refuses what it is given.
// What it takes it owns, as the system would: it frees it at the end.
// What enumerating the formats says about the calling thread.
enum class Enumeration { NotOpen, OpenEmpty, OpenWithText, SetsNoError };

// The enumeration and the flags are answers set by a test; the rest is filled in by the fakes.
// Value-initialized, it refuses everything and enumerates as NotOpen, the enumerator with value 0.
struct FakeClipboard {
    Enumeration Enumerates;
    bool Opens;
    bool TakesText;
    bool TakesLocale;
    bool AllocatesLocale;
    bool LocksLocale;
    bool ReportBlockAllocates;
    // The clipboard and memory fakes write to the same log, so a test can tell whether a block was
    // freed before or after the close.
    std::vector<std::string> Log;
    std::vector<HGLOBAL> Taken;
    // Set even when the text is then refused. While it is null, FakeGlobalAlloc takes a request to
    // be for the report.
    HGLOBAL OfferedText;
    HGLOBAL OfferedLocale;
    // Known from the allocation on, so a locale block that is freed without ever being offered is
    // still recognized.
    HGLOBAL LocaleBlock;
    std::string TextSeen;
    LCID LocaleSeen;
};

FakeClipboard Clipboard;

BOOL WINAPI FakeOpenClipboard(HWND owner) {
    Clipboard.Log.push_back(owner == nullptr ? "open" : "open with a window");
    return Clipboard.Opens;
}
BOOL WINAPI FakeEmptyClipboard() {
    Clipboard.Log.push_back("empty");
    return TRUE;
}
HANDLE WINAPI FakeSetClipboardData(UINT format, HANDLE data) {
    const bool text = format == CF_TEXT;
    // No expected log holds "set other", so offering a third format fails the comparison.
    Clipboard.Log.push_back(text ? "set text" : format == CF_LOCALE ? "set locale" : "set other");
    const void* content = GlobalLock(data);
    if (text) {
        Clipboard.OfferedText = data;
        // Copied before the answer is given, because the caller may free a refused block before
        // the test looks at the text.
        Clipboard.TextSeen = static_cast<const char*>(content);
    } else {
        Clipboard.OfferedLocale = data;
        Clipboard.LocaleSeen = *static_cast<const LCID*>(content);
    }
    GlobalUnlock(data);
    // A refused block stays out of Taken: it still belongs to the caller, and freeing it in
    // TearDown as well would be a double free.
    if (!(text ? Clipboard.TakesText : Clipboard.TakesLocale)) return nullptr;
    Clipboard.Taken.push_back(data);
    return data;
}
BOOL WINAPI FakeCloseClipboard() {
    Clipboard.Log.push_back("close");
    return TRUE;
}
UINT WINAPI FakeEnumClipboardFormats(UINT) {
    Clipboard.Log.push_back("enumerate");
    switch (Clipboard.Enumerates) {
        case Enumeration::NotOpen:
            ::SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
            return 0;
        case Enumeration::OpenEmpty:
            ::SetLastError(ERROR_SUCCESS);
            return 0;
        case Enumeration::OpenWithText:
            return CF_TEXT;
        // Returns 0 like OpenEmpty but leaves the thread's last error as it was. The two can be
        // told apart only if the caller stores some other error before it enumerates.
        case Enumeration::SetsNoError:
            return 0;
    }
    return 0;
}
// The global blocks of the hand-off and of the clipboard go through one
// seam: the report's block comes first, the locale's after the text is
// offered.
HGLOBAL WINAPI FakeGlobalAlloc(UINT flags, SIZE_T bytes) {
    if (Clipboard.OfferedText == nullptr)
        return Clipboard.ReportBlockAllocates ? ::GlobalAlloc(flags, bytes) : nullptr;
    Clipboard.Log.push_back("alloc locale");
    Clipboard.LocaleBlock = Clipboard.AllocatesLocale ? ::GlobalAlloc(flags, bytes) : nullptr;
    return Clipboard.LocaleBlock;
}
LPVOID WINAPI FakeGlobalLock(HGLOBAL block) {
    // The report's block is locked while LocaleBlock is still null, so clearing LocksLocale fails
    // the locale's lock alone.
    if (block == Clipboard.LocaleBlock && !Clipboard.LocksLocale) return nullptr;
    return ::GlobalLock(block);
}
HGLOBAL WINAPI FakeGlobalFree(HGLOBAL block) {
    // A block freed before it was offered as text, and that is not the locale's, logs "free
    // other", which no expected log contains.
    Clipboard.Log.push_back(block == Clipboard.OfferedText ? "free text"
                            : block == Clipboard.OfferedLocale || block == Clipboard.LocaleBlock
                                ? "free locale"
                                : "free other");
    return ::GlobalFree(block);
}

class ClipboardExportTest : public testing::Test {
protected:
    void SetUp() override {
        Clipboard = {};
        BlockCalls->GlobalAlloc = FakeGlobalAlloc;
        BlockCalls->GlobalLock = FakeGlobalLock;
        BlockCalls->GlobalFree = FakeGlobalFree;
    }
    void TearDown() override {
        // Calls the system directly, past the seam, so this cleanup adds nothing to the log.
        for (HGLOBAL block : Clipboard.Taken) ::GlobalFree(block);
    }
    InstalledPlatform<ClipboardPlatform> ClipboardCalls{
        ClipboardPlatformSeam,
        {FakeOpenClipboard, FakeEmptyClipboard, FakeSetClipboardData, FakeCloseClipboard,
         FakeEnumClipboardFormats}};
    InstalledPlatform<ReportPlatform> BlockCalls{ReportPlatformSeam};
};

using Log = std::vector<std::string>;

TEST_F(ClipboardExportTest, EveryPathClosesWhatItOpenedAndFreesOnlyWhatWasRefused) {
    static const struct {
        const char* Name;
        bool Opens;
        bool ReportBlockAllocates;
        bool TakesText;
        bool AllocatesLocale;
        bool TakesLocale;
        int Result;
        Log Calls;
        // Last and with a default, so only the row about a failed lock has to spell it out.
        bool LocksLocale = true;
    } cases[] = {
        {"clipboard takes the report",
         true,
         true,
         true,
         true,
         true,
         1,
         {"enumerate", "open", "empty", "set text", "alloc locale", "set locale", "close"}},
        {"held open elsewhere: nothing built", false, true, true, true, true, 0, {"enumerate", "open"}},
        {"no block for the report: left as it was",
         true,
         false,
         true,
         true,
         true,
         0,
         {"enumerate", "open", "close"}},
        {"text refused: its block freed once",
         true,
         true,
         false,
         true,
         true,
         0,
         {"enumerate", "open", "empty", "set text", "close", "free text"}},
        {"locale refused: the text stays",
         true,
         true,
         true,
         true,
         false,
         1,
         {"enumerate", "open", "empty", "set text", "alloc locale", "set locale", "free locale", "close"}},
        {"no block for the locale: the text stays",
         true,
         true,
         true,
         false,
         true,
         1,
         {"enumerate", "open", "empty", "set text", "alloc locale", "close"}},
        {"the locale block cannot be locked: freed, the text stays",
         true,
         true,
         true,
         true,
         true,
         1,
         {"enumerate", "open", "empty", "set text", "alloc locale", "free locale", "close"},
         false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Name);
        // Frees what the previous row's clipboard took, before SetUp empties the list. Without
        // SetUp after it, the next TearDown would free the same blocks again.
        TearDown();
        SetUp();
        Clipboard.Opens = row.Opens;
        Clipboard.ReportBlockAllocates = row.ReportBlockAllocates;
        Clipboard.TakesText = row.TakesText;
        Clipboard.AllocatesLocale = row.AllocatesLocale;
        Clipboard.TakesLocale = row.TakesLocale;
        Clipboard.LocksLocale = row.LocksLocale;
        CountingHeap heap;

        EXPECT_EQ(velk32_CopyToClipboard(), row.Result);
        // Compares the whole sequence: refused text is freed after "close", a refused locale
        // before it. The result is 1 once the text is taken, whatever becomes of the locale.
        EXPECT_EQ(Clipboard.Log, row.Calls);
        EXPECT_EQ(heap.Outstanding(), 0);
        // A clipboard that cannot be opened costs no probing at all.
        if (!row.Opens) {
            EXPECT_EQ(heap.Requests(), 0u);
        }
    }
}

// OpenClipboard(NULL) would succeed again on the thread that holds the
// clipboard open, and our CloseClipboard would close the caller's.
TEST_F(ClipboardExportTest, LeavesTheCallersOwnOpenClipboardAlone) {
    static const struct {
        const char* Name;
        Enumeration Enumerates;
        int Result;
        Log Calls;
    } cases[] = {
        {"open with formats on this thread", Enumeration::OpenWithText, 0, {"enumerate"}},
        {"open and emptied on this thread", Enumeration::OpenEmpty, 0, {"enumerate"}},
        {"not open on this thread",
         Enumeration::NotOpen,
         1,
         {"enumerate", "open", "empty", "set text", "alloc locale", "set locale", "close"}},
        {"a system that sets no error: copied as before",
         Enumeration::SetsNoError,
         1,
         {"enumerate", "open", "empty", "set text", "alloc locale", "set locale", "close"}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Name);
        TearDown();
        SetUp();
        Clipboard.Enumerates = row.Enumerates;
        Clipboard.Opens = Clipboard.ReportBlockAllocates = Clipboard.TakesText = true;
        Clipboard.AllocatesLocale = Clipboard.LocksLocale = Clipboard.TakesLocale = true;
        // An error left over from earlier calls of the thread says nothing.
        ::SetLastError(ERROR_SUCCESS);
        CountingHeap heap;

        EXPECT_EQ(velk32_CopyToClipboard(), row.Result);
        // For the two open cases the log is "enumerate" alone, which shows that the caller's
        // clipboard was neither emptied nor closed.
        EXPECT_EQ(Clipboard.Log, row.Calls);
        EXPECT_EQ(heap.Outstanding(), 0);
    }
}

TEST_F(ClipboardExportTest, HandsOverTheReportAndAJapaneseLocale) {
    // Enumerates keeps NotOpen from SetUp, so the call goes on to open the clipboard.
    Clipboard.Opens = Clipboard.ReportBlockAllocates = Clipboard.TakesText = true;
    Clipboard.AllocatesLocale = Clipboard.LocksLocale = Clipboard.TakesLocale = true;
    ASSERT_EQ(velk32_CopyToClipboard(), 1);

    const std::string& text = Clipboard.TextSeen;
    // rfind with position 0 can match only at the start, so this checks that the report begins
    // with the version line.
    EXPECT_EQ(text.rfind(VELK32_REPORT_VERSION_LINE "\r\n", 0), 0u);
    const std::size_t dateLine = text.rfind("\r\n日付時刻     :");
    ASSERT_NE(dateLine, std::string::npos);
    // dateLine is at the CR before the label, so the search starts 2 bytes on. The next line break
    // must be the text's last two bytes, making the date line the final one.
    EXPECT_EQ(text.find("\r\n", dateLine + 2), text.size() - 2);
    // The block holds the text and its terminating zero, nothing more. It can still be queried
    // here because TearDown frees it later.
    EXPECT_EQ(GlobalSize(Clipboard.OfferedText), text.size() + 1);
    // 0x0411 is the Japanese locale identifier; Windows uses CF_LOCALE to pick the code page when
    // it converts CF_TEXT to Unicode.
    EXPECT_EQ(Clipboard.LocaleSeen, 0x0411u);
}

}  // namespace
}  // namespace velk
