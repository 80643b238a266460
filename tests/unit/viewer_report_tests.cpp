// The viewer's report in its hands: taken from the library, turned into the
// window's texts, written to a file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <windows.h>
#include <commdlg.h>

#include "report_file.h"
#include "shown_report.h"
#include "window_calls.h"

namespace {

const char TwoLines[] = "VELK32.DLL ver.4.00.02\r\nプロセッサ   :表示\r\n";

HGLOBAL LastBlock;
HGLOBAL __cdecl NoReport(void) { return nullptr; }
HGLOBAL __cdecl TwoLineReport(void) {
    LastBlock = GlobalAlloc(GMEM_MOVEABLE, sizeof TwoLines);
    std::memcpy(GlobalLock(LastBlock), TwoLines, sizeof TwoLines);
    GlobalUnlock(LastBlock);
    return LastBlock;
}

TEST(TakeReport, CopiesTheLibrarysBytesAndFreesTheBlock) {
    ShownReport report = {nullptr, 0};
    ASSERT_TRUE(TakeReport(&report, TwoLineReport));
    EXPECT_EQ(std::string(report.Bytes, report.Length), TwoLines);
    EXPECT_EQ(report.Length, sizeof TwoLines - 1);
    EXPECT_EQ(GlobalSize(LastBlock), 0u) << "the block went back with GlobalFree";
    ReleaseReport(&report);
    EXPECT_EQ(report.Bytes, nullptr);
}

TEST(TakeReport, WithoutANewReportKeepsTheOneShown) {
    ShownReport report = {nullptr, 0};
    ASSERT_TRUE(TakeReport(&report, TwoLineReport));
    EXPECT_FALSE(TakeReport(&report, NoReport));
    EXPECT_EQ(std::string(report.Bytes, report.Length), TwoLines);
    ReleaseReport(&report);
}

WindowCalls Ansi() {
    WindowCalls calls = {};
    calls.Wide = FALSE;
    calls.CreateFile = reinterpret_cast<decltype(calls.CreateFile)>(CreateFileA);
    return calls;
}

WindowCalls Wide() {
    WindowCalls calls = {};
    calls.Wide = TRUE;
    calls.CreateFile = reinterpret_cast<decltype(calls.CreateFile)>(CreateFileW);
    return calls;
}

// The wide texts are the report read as code page 932 whatever the system's
// own code page: 表 (0x95 0x5C) is U+8868, not a character and a backslash.
TEST(ToWindowText, WideTextsAreCodePage932AsUtf16) {
    const WindowCalls calls = Wide();
    WindowText* text = ToWindowText(&calls, "A表\r\n示", -1);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::wstring(static_cast<const wchar_t*>(text)), std::wstring(L"A\x8868\r\n\x793A"));
    FreeWindowText(text);
}

// A list of texts, as the save dialog's filter is, keeps its NULs in both
// kinds and gains the closing one.
TEST(ToWindowText, KeepsTheNulsOfAListOfTexts) {
    const char list[] = "表\0*.txt\0";
    const WindowCalls ansi = Ansi();
    const WindowCalls wide = Wide();
    WindowText* bytes = ToWindowText(&ansi, list, sizeof list - 1);
    WindowText* units = ToWindowText(&wide, list, sizeof list - 1);
    ASSERT_NE(bytes, nullptr);
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(std::memcmp(bytes, "\x95\x5C\0*.txt\0\0", 10), 0);
    EXPECT_EQ(std::memcmp(units, L"\x8868\0*.txt\0\0", 9 * sizeof(wchar_t)), 0);
    FreeWindowText(bytes);
    FreeWindowText(units);
}

// What the save dialog was handed, by a dialog that is closed at once.
struct DialogSeen {
    int Calls;
    DWORD StructSize;
    bool WideTexts;
} Seen;
BOOL APIENTRY ClosedDialog(void* dialog) {
    const OPENFILENAMEA* record = static_cast<const OPENFILENAMEA*>(dialog);
    Seen.Calls++;
    Seen.StructSize = record->lStructSize;
    // The file name starts as VELK32.txt: its second byte is a NUL in UTF-16.
    Seen.WideTexts = record->lpstrFile != nullptr && record->lpstrFile[1] == '\0';
    return FALSE;
}

// GetVersion as each system gives it: the major version in the low byte,
// the minor in the next; the high bit set on 95/98/Me, the build above on NT.
struct SystemCase {
    const char* Name;
    DWORD Version;
    bool Wide;
};
const SystemCase Systems[] = {
    {"Windows 95", 0x80000004, false},   {"Windows 98", 0x80000A04, false},
    {"Windows Me", 0x80005A04, false},   {"Windows NT 4.0", 0x05650004, true},
    {"Windows 2000", 0x08930005, true},  {"Windows XP", 0x0A280105, true},
    {"Windows 7", 0x1DB10106, true},     {"Windows 10", 0x4A61000A, true},
};

// The dialogs before Windows 2000 take only the 76-byte record of their
// time (OPENFILENAME_SIZE_VERSION_400) and fail with CDERR_STRUCTSIZE on
// the 88-byte one of the headers; Wine's accepts both, so only the record
// handed through the call table shows it.
TEST(SaveReportAs, HandsEverySystemTheDialogRecordOfWindows95) {
    ShownReport report = {const_cast<char*>(TwoLines), sizeof TwoLines - 1};
    for (const SystemCase& system : Systems) {
        SCOPED_TRACE(system.Name);
        WindowCalls calls = {};
        ChooseWindowCallsFor(&calls, system.Version);
        EXPECT_EQ(calls.Wide != FALSE, system.Wide);
        calls.GetSaveFileName = ClosedDialog;
        Seen = DialogSeen{};
        EXPECT_EQ(SaveReportAs(&calls, nullptr, &report), SaveCancelled);
        EXPECT_EQ(Seen.Calls, 1);
        EXPECT_EQ(Seen.StructSize, 76u);
        EXPECT_EQ(Seen.WideTexts, system.Wide) << "the record's texts are of the table's kind";
    }
}

std::vector<char> ReadFile(const char* path) {
    std::vector<char> bytes;
    HANDLE file = CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    char buffer[4096];
    DWORD read = 0;
    while (::ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
        bytes.insert(bytes.end(), buffer, buffer + read);
    CloseHandle(file);
    return bytes;
}

std::string ScratchPath(const char* name) {
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    return std::string(folder) + name;
}

// The whole content of the file, over a longer one that was there: the
// report's bytes, no NUL, no byte order mark, CR LF as they are.
TEST(WriteReportFile, TheFileHoldsExactlyTheReportsBytes) {
    const std::string path = ScratchPath("velkview_write_test.txt");
    const std::string longer(10000, 'x');
    ShownReport report = {const_cast<char*>(TwoLines), sizeof TwoLines - 1};
    for (const WindowCalls& calls : {Ansi(), Wide()}) {
        SCOPED_TRACE(calls.Wide ? "wide" : "ansi");
        ShownReport before = {const_cast<char*>(longer.data()), static_cast<DWORD>(longer.size())};
        const WindowCalls ansi = Ansi();
        ASSERT_TRUE(WriteReportFile(&ansi, path.c_str(), &before));
        WindowText* name = ToWindowText(&calls, path.c_str(), -1);
        ASSERT_TRUE(WriteReportFile(&calls, name, &report));
        FreeWindowText(name);
        const std::vector<char> written = ReadFile(path.c_str());
        EXPECT_EQ(std::string(written.begin(), written.end()), TwoLines);
    }
    DeleteFileA(path.c_str());
}

// A full disk takes nothing: the save is a failure, not a short file
// reported as saved.
TEST(WriteReportFile, AWriteThatFallsShortIsAFailure) {
    ShownReport report = {const_cast<char*>(TwoLines), sizeof TwoLines - 1};
    const WindowCalls calls = Ansi();
    EXPECT_FALSE(WriteReportFile(&calls, "Z:\\dev\\full", &report));
    EXPECT_FALSE(WriteReportFile(&calls, "Z:\\no such folder of ours\\report.txt", &report));
}

}  // namespace
