// The viewer's report in its hands: taken from the library, turned into the
// window's texts, written to a file.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which they need.
#include <cderr.h>
#include <commdlg.h>

#include <cstring>
#include <string>
#include <vector>

#include "about_box.h"
#include "documents_folder.h"
#include "report_file.h"
#include "shown_report.h"
#include "viewer_commands.h"
#include "viewer_texts.h"
#include "viewer_window.h"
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

// A block that came but cannot be read is no replacement either: the report
// shown stays whole, so that Copy and Save still give it after the failed
// refresh. A moveable block of no bytes is one that GlobalLock cannot lock.
HGLOBAL __cdecl UnreadableReport(void) { return GlobalAlloc(GMEM_MOVEABLE, 0); }
TEST(TakeReport, AReportThatCannotBeReadKeepsTheOneShown) {
    const HGLOBAL probe = UnreadableReport();
    ASSERT_EQ(GlobalLock(probe), nullptr) << "the fake block must be one that cannot be locked";
    GlobalFree(probe);
    ShownReport report = {nullptr, 0};
    ASSERT_TRUE(TakeReport(&report, TwoLineReport));
    EXPECT_FALSE(TakeReport(&report, UnreadableReport));
    ASSERT_NE(report.Bytes, nullptr);
    EXPECT_EQ(std::string(report.Bytes, report.Length), TwoLines);
    ReleaseReport(&report);
}

// The sets of Windows 98 (ANSI, no replacing move) and of Windows XP.
WindowCalls Ansi() {
    WindowCalls calls = {};
    ChooseWindowCallsFor(&calls, 0x80000A04);
    return calls;
}

WindowCalls Wide() {
    WindowCalls calls = {};
    ChooseWindowCallsFor(&calls, 0x0A280105);
    return calls;
}

// Only the ANSI window, on a system whose own code page is not 932, cannot
// show the report's Japanese: 95/98/Me of another language, and an NT
// without code page 932, which gets the ANSI calls as they do.
TEST(CannotShowJapanese, OnlyTheAnsiWindowOutsideCodePage932) {
    const struct {
        const char* Label;
        bool Wide;
        UINT SystemCodePage;
        bool Cannot;
    } Rows[] = {
        {"NT, wide calls, Western", true, 1252, false},
        {"NT, wide calls, Russian", true, 1251, false},
        {"NT, wide calls, Japanese", true, 932, false},
        {"95/98/Me, Japanese", false, 932, false},
        {"95/98/Me or an NT without 932, Western", false, 1252, true},
        {"95/98/Me or an NT without 932, Russian", false, 1251, true},
    };
    for (const auto& row : Rows) {
        SCOPED_TRACE(row.Label);
        const WindowCalls calls = row.Wide ? Wide() : Ansi();
        EXPECT_EQ(CannotShowJapanese(&calls, row.SystemCodePage) != FALSE, row.Cannot);
    }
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
    {"Windows 95", 0x80000004, false},  {"Windows 98", 0x80000A04, false},
    {"Windows Me", 0x80005A04, false},  {"Windows NT 4.0", 0x05650004, true},
    {"Windows 2000", 0x08930005, true}, {"Windows XP", 0x0A280105, true},
    {"Windows 7", 0x1DB10106, true},    {"Windows 10", 0x4A61000A, true},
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

// The save dialog's filter from the string table, in either language: a
// description and a pattern twice, each ending in a NUL, and an empty text
// closing the list.
TEST(LoadViewerList, TurnsTheFilterIntoTheDialogsListOfTexts) {
    for (const WindowCalls& calls : {Ansi(), Wide()}) {
        SCOPED_TRACE(calls.Wide ? "wide" : "ansi");
        WindowText* list = LoadViewerList(&calls, TextSaveFilter);
        ASSERT_NE(list, nullptr);
        std::vector<std::wstring> pieces;
        for (DWORD at = 0; pieces.size() < 5;) {
            std::wstring piece;
            for (;; at++) {
                const unsigned unit = calls.Wide ? static_cast<const wchar_t*>(list)[at]
                                                 : static_cast<const unsigned char*>(list)[at];
                if (unit == 0) break;
                piece += static_cast<wchar_t>(unit);
            }
            at++;
            pieces.push_back(piece);
            if (piece.empty()) break;
        }
        FreeWindowText(list);
        ASSERT_EQ(pieces.size(), 5u);
        EXPECT_NE(pieces[0].find(L"(*.txt)"), std::wstring::npos);
        EXPECT_EQ(pieces[1], L"*.txt");
        EXPECT_NE(pieces[2].find(L"(*.*)"), std::wstring::npos);
        EXPECT_EQ(pieces[3], L"*.*");
        EXPECT_EQ(pieces[4], L"");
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

// A folder of its own for each test, so that whatever a save leaves beside
// its target shows.
struct ScratchFolder {
    std::string Path;
    explicit ScratchFolder(const char* name) : Path(ScratchPath(name)) {
        Clear();
        CreateDirectoryA(Path.c_str(), nullptr);
    }
    ~ScratchFolder() {
        Clear();
        RemoveDirectoryA(Path.c_str());
    }
    std::string File(const char* name) const { return Path + "\\" + name; }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((Path + "\\*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return names;
        do {
            if (std::strcmp(found.cFileName, ".") != 0 && std::strcmp(found.cFileName, "..") != 0)
                names.push_back(found.cFileName);
        } while (FindNextFileA(search, &found));
        FindClose(search);
        return names;
    }
    void Clear() const {
        for (const std::string& name : Names()) DeleteFileA((Path + "\\" + name).c_str());
    }
};

void PutFile(const std::string& path, const std::string& content) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    CloseHandle(file);
}
std::string Content(const std::string& path) {
    const std::vector<char> bytes = ReadFile(path.c_str());
    return std::string(bytes.begin(), bytes.end());
}

// Fakes of the calls of a save, each failing as a system can.
BOOL WINAPI ShortWrite(HANDLE file, LPCVOID bytes, DWORD length, LPDWORD written, LPOVERLAPPED overlapped) {
    // A full disk takes the first half, and WriteFile says so by the count.
    return WriteFile(file, bytes, length / 2, written, overlapped);
}
BOOL WINAPI FailedWrite(HANDLE, LPCVOID, DWORD, LPDWORD written, LPOVERLAPPED) {
    *written = 0;
    SetLastError(ERROR_DISK_FULL);
    return FALSE;
}
BOOL WINAPI FailedClose(HANDLE handle) {
    // A network drive that tells of a lost write only when the file closes.
    CloseHandle(handle);
    SetLastError(ERROR_NETNAME_DELETED);
    return FALSE;
}
BOOL WINAPI RefusedMoveEx(const WindowText*, const WindowText*, DWORD) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
}
BOOL WINAPI RefusedMove(const WindowText*, const WindowText*) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
}
// The third rename of a replacement on 95/98/Me fails: the new file's onto
// the target's name, after the old one went aside.
int Moves;
BOOL WINAPI ThirdMoveRefused(const WindowText* from, const WindowText* to) {
    if (++Moves == 3) return RefusedMove(from, to);
    return MoveFileA(static_cast<const char*>(from), static_cast<const char*>(to));
}

struct FailureCase {
    const char* Label;
    bool Wide;
    void (*Break)(WindowCalls* calls);
};
const FailureCase Failures[] = {
    {"a short write, ANSI", false, [](WindowCalls* c) { c->WriteFile = ShortWrite; }},
    {"a short write, wide", true, [](WindowCalls* c) { c->WriteFile = ShortWrite; }},
    {"a failed write", true, [](WindowCalls* c) { c->WriteFile = FailedWrite; }},
    {"a failed close, ANSI", false, [](WindowCalls* c) { c->CloseHandle = FailedClose; }},
    {"a failed close, wide", true, [](WindowCalls* c) { c->CloseHandle = FailedClose; }},
    {"a refused replacing move", true, [](WindowCalls* c) { c->MoveFileEx = RefusedMoveEx; }},
    {"a refused rename on 95/98/Me", false, [](WindowCalls* c) { c->MoveFile = RefusedMove; }},
    {"the new file's rename refused after the old one went aside", false,
     [](WindowCalls* c) { c->MoveFile = ThirdMoveRefused; }},
};

// Whatever fails, the target keeps its old content and nothing is left
// beside it.
TEST(WriteReportFile, AFailedSaveLeavesTheTargetAsItWasAndNothingBeside) {
    ScratchFolder folder("velkview_failed_saves");
    const std::string target = folder.File("report.txt");
    ShownReport report = {const_cast<char*>(TwoLines), sizeof TwoLines - 1};
    for (const FailureCase& row : Failures) {
        SCOPED_TRACE(row.Label);
        PutFile(target, "the report saved before");
        WindowCalls calls = row.Wide ? Wide() : Ansi();
        row.Break(&calls);
        Moves = 0;
        WindowText* name = ToWindowText(&calls, target.c_str(), -1);
        EXPECT_FALSE(WriteReportFile(&calls, name, &report));
        FreeWindowText(name);
        EXPECT_EQ(Content(target), "the report saved before");
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"report.txt"});
    }
}

// A target that another program holds open without sharing cannot be
// replaced on either path; a new target is simply created; and neither
// leaves anything beside it.
TEST(WriteReportFile, ALockedTargetStaysAndANewOneIsCreated) {
    ScratchFolder folder("velkview_locked_save");
    const std::string target = folder.File("report.txt");
    ShownReport report = {const_cast<char*>(TwoLines), sizeof TwoLines - 1};
    for (const WindowCalls& calls : {Ansi(), Wide()}) {
        SCOPED_TRACE(calls.Wide ? "wide" : "ansi");
        PutFile(target, "held open");
        HANDLE held =
            CreateFileA(target.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        WindowText* name = ToWindowText(&calls, target.c_str(), -1);
        EXPECT_FALSE(WriteReportFile(&calls, name, &report));
        CloseHandle(held);
        EXPECT_EQ(Content(target), "held open");
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"report.txt"});

        DeleteFileA(target.c_str());
        EXPECT_TRUE(WriteReportFile(&calls, name, &report));
        FreeWindowText(name);
        EXPECT_EQ(Content(target), TwoLines);
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"report.txt"});
        DeleteFileA(target.c_str());
    }
    WindowCalls calls = Ansi();
    EXPECT_FALSE(WriteReportFile(&calls, "Z:\\no such folder of ours\\report.txt", &report));
}

// Without MoveFileEx the old file goes aside before the new one takes its
// name, whatever code the system gives for a name that is taken: NT says
// ERROR_ALREADY_EXISTS, and a system that says ERROR_ACCESS_DENIED instead
// must not make every save over a file fail.
BOOL WINAPI TakenNameDenied(const WindowText* from, const WindowText* to) {
    if (GetFileAttributesA(static_cast<const char*>(to)) != INVALID_FILE_ATTRIBUTES) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return MoveFileA(static_cast<const char*>(from), static_cast<const char*>(to));
}

TEST(WriteReportFile, ReplacesByRenamingWhateverCodeATakenNameGives) {
    ScratchFolder folder("velkview_rename_codes");
    const std::string target = folder.File("report.txt");
    ShownReport report = {const_cast<char*>(TwoLines), sizeof TwoLines - 1};
    const struct {
        const char* Label;
        BOOL(WINAPI* Move)(const WindowText*, const WindowText*);
    } Rows[] = {
        {"the system's own code", nullptr},
        {"access denied for a taken name", TakenNameDenied},
    };
    for (const auto& row : Rows) {
        SCOPED_TRACE(row.Label);
        PutFile(target, "the report saved before");
        WindowCalls calls = Ansi();
        calls.MoveFileEx = nullptr;
        if (row.Move != nullptr) calls.MoveFile = row.Move;
        WindowText* name = ToWindowText(&calls, target.c_str(), -1);
        EXPECT_TRUE(WriteReportFile(&calls, name, &report));
        FreeWindowText(name);
        EXPECT_EQ(Content(target), TwoLines);
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"report.txt"});
    }
    DeleteFileA(target.c_str());
}

// A text of either kind as code page 932 bytes, for comparisons.
std::string AsCodePage932(const WindowCalls& calls, const WindowText* text) {
    if (!calls.Wide) return static_cast<const char*>(text);
    char bytes[1024];
    const int length = WideCharToMultiByte(932, 0, static_cast<const wchar_t*>(text), -1, bytes, sizeof bytes,
                                           nullptr, nullptr);
    return length > 0 ? std::string(bytes) : std::string("<not converted>");
}

// The side files' names: short where the target's own name is short (a base
// of 1 to 8 bytes, an ending of up to 3), so that a volume without long
// names can hold them; the whole name first elsewhere.
TEST(SideFileName, IsAShortNameWhereTheTargetsNameIsOne) {
    static const struct {
        const char* Path;
        unsigned N;
        const char* Ending;
        const char* Name;
    } Rows[] = {
        {"C:\\DOCS\\VELK32.TXT", 0, ".tmp", "C:\\DOCS\\VELK32~0.tmp"},
        {"C:\\DOCS\\REPORT12.TXT", 3, ".old", "C:\\DOCS\\REPORT~3.old"},
        {"C:\\DOCS\\A.TXT", 0, ".tmp", "C:\\DOCS\\A~0.tmp"},
        {"A:README", 9, ".tmp", "A:README~9.tmp"},
        {"report.txt", 0, ".old", "report~0.old"},
        {"C:\\LONG FOLDER NAME\\VELK32.TXT", 0, ".tmp", "C:\\LONG FOLDER NAME\\VELK32~0.tmp"},
        {"\\\\SERVER\\SHARE\\VELK32.TXT", 1, ".tmp", "\\\\SERVER\\SHARE\\VELK32~1.tmp"},
        {"C:\\DOCS\\環境情報.TXT", 0, ".tmp", "C:\\DOCS\\環境情~0.tmp"},  // 8 bytes, cut at 6
        // Names only long names hold.
        {"C:\\My Documents\\Environment report.txt", 0, ".tmp",
         "C:\\My Documents\\Environment report.txt~0.tmp"},
        {"C:\\DOCS\\NINECHARS.TXT", 0, ".tmp", "C:\\DOCS\\NINECHARS.TXT~0.tmp"},
        {"C:\\DOCS\\VELK.TEXT", 0, ".old", "C:\\DOCS\\VELK.TEXT~0.old"},
        {"C:\\DOCS\\A.B.TXT", 0, ".tmp", "C:\\DOCS\\A.B.TXT~0.tmp"},
        {"C:\\DOCS\\VELK+32.TXT", 0, ".tmp", "C:\\DOCS\\VELK+32.TXT~0.tmp"},
        {"C:\\DOCS\\環境情報ファイル.TXT", 0, ".tmp", "C:\\DOCS\\環境情報ファイル.TXT~0.tmp"},
    };
    for (const WindowCalls& calls : {Ansi(), Wide()}) {
        for (const auto& row : Rows) {
            SCOPED_TRACE(std::string(calls.Wide ? "wide: " : "ansi: ") + row.Path);
            WindowText* path = ToWindowText(&calls, row.Path, -1);
            WindowText* name = SideFileName(&calls, path, row.N, row.Ending);
            ASSERT_NE(name, nullptr);
            EXPECT_EQ(AsCodePage932(calls, name), row.Name);
            FreeWindowText(name);
            FreeWindowText(path);
        }
    }
}

// A volume without long names, as an old server's or a FAT volume without
// its long names is: a call that names a file whose last part is no short
// name is refused.
bool IsShortName(const std::string& path) {
    const std::string name = path.substr(path.find_last_of("\\:/") + 1);
    const std::size_t dot = name.find('.');
    const std::string base = name.substr(0, dot);
    const std::string ending = dot == std::string::npos ? "" : name.substr(dot + 1);
    const auto plain = [](const std::string& part) {
        return part.find_first_of(" .+,;=[]") == std::string::npos;
    };
    return !base.empty() && base.size() <= 8 && ending.size() <= 3 && plain(base) && plain(ending) &&
           (dot == std::string::npos || !ending.empty());
}
bool ShortNamesOnly(bool wide, const WindowText* name) {
    const WindowCalls calls = wide ? Wide() : Ansi();
    if (IsShortName(AsCodePage932(calls, name))) return true;
    SetLastError(ERROR_INVALID_NAME);
    return false;
}
HANDLE WINAPI ShortCreateFileA(const WindowText* name, DWORD access, DWORD share,
                               LPSECURITY_ATTRIBUTES security, DWORD disposition, DWORD flags, HANDLE model) {
    if (!ShortNamesOnly(false, name)) return INVALID_HANDLE_VALUE;
    return CreateFileA(static_cast<const char*>(name), access, share, security, disposition, flags, model);
}
HANDLE WINAPI ShortCreateFileW(const WindowText* name, DWORD access, DWORD share,
                               LPSECURITY_ATTRIBUTES security, DWORD disposition, DWORD flags, HANDLE model) {
    if (!ShortNamesOnly(true, name)) return INVALID_HANDLE_VALUE;
    return CreateFileW(static_cast<const wchar_t*>(name), access, share, security, disposition, flags, model);
}
BOOL WINAPI ShortMoveFileA(const WindowText* from, const WindowText* to) {
    if (!ShortNamesOnly(false, from) || !ShortNamesOnly(false, to)) return FALSE;
    return MoveFileA(static_cast<const char*>(from), static_cast<const char*>(to));
}
BOOL WINAPI ShortMoveFileExW(const WindowText* from, const WindowText* to, DWORD flags) {
    if (!ShortNamesOnly(true, from) || !ShortNamesOnly(true, to)) return FALSE;
    return MoveFileExW(static_cast<const wchar_t*>(from), static_cast<const wchar_t*>(to), flags);
}

// A target whose own name is short is saved on such a volume, over an old
// file and as a new one, by the replacing move and by renaming, with nothing
// left beside it.
TEST(WriteReportFile, SavesOnAVolumeWithoutLongNames) {
    ScratchFolder folder("velkview_short_names");
    const std::string target = folder.File("VELK32.TXT");
    ShownReport report = {const_cast<char*>(TwoLines), sizeof TwoLines - 1};
    WindowCalls ansi = Ansi();
    ansi.CreateFile = ShortCreateFileA;
    ansi.MoveFile = ShortMoveFileA;
    WindowCalls wide = Wide();
    wide.CreateFile = ShortCreateFileW;
    wide.MoveFileEx = ShortMoveFileExW;
    for (const WindowCalls& calls : {ansi, wide}) {
        SCOPED_TRACE(calls.Wide ? "wide" : "ansi");
        for (const bool existing : {true, false}) {
            SCOPED_TRACE(existing ? "over an old file" : "a new file");
            folder.Clear();
            if (existing) PutFile(target, "the report saved before");
            WindowText* name = ToWindowText(&calls, target.c_str(), -1);
            EXPECT_TRUE(WriteReportFile(&calls, name, &report));
            FreeWindowText(name);
            EXPECT_EQ(Content(target), TwoLines);
            EXPECT_EQ(folder.Names(), std::vector<std::string>{"VELK32.TXT"});
        }
    }
}

// The user's own files under the names beside the target stay as they are:
// a save takes the next free name, for its new file and for the old one
// set aside, and never opens or moves one that is there.
TEST(WriteReportFile, LeavesTheUsersOwnFilesUnderTheSideNames) {
    ShownReport report = {const_cast<char*>(TwoLines), sizeof TwoLines - 1};
    const struct {
        const char* Target;
        const char* Beside[2];  // under the first names a save would take
    } Rows[] = {
        {"report.txt", {"report~0.tmp", "report~0.old"}},
        {"Environment report.txt", {"Environment report.txt~0.tmp", "Environment report.txt~0.old"}},
    };
    WindowCalls renaming = Ansi();
    renaming.MoveFileEx = nullptr;
    for (const WindowCalls& calls : {renaming, Wide()}) {
        for (const auto& row : Rows) {
            SCOPED_TRACE(std::string(calls.Wide ? "wide: " : "renaming: ") + row.Target);
            ScratchFolder folder("velkview_users_side_files");
            const std::string target = folder.File(row.Target);
            PutFile(target, "the report saved before");
            for (const char* beside : row.Beside)
                PutFile(folder.File(beside), std::string("mine: ") + beside);
            WindowText* name = ToWindowText(&calls, target.c_str(), -1);
            EXPECT_TRUE(WriteReportFile(&calls, name, &report));
            FreeWindowText(name);
            EXPECT_EQ(Content(target), TwoLines);
            for (const char* beside : row.Beside)
                EXPECT_EQ(Content(folder.File(beside)), std::string("mine: ") + beside);
            EXPECT_EQ(folder.Names().size(), 3u);
        }
    }
}

// A read-only target is refused on both paths and stays as it was, still
// read-only, with nothing beside it: on 95/98/Me a rename would otherwise
// put the new file in its place and leave the old one, which cannot be
// deleted, beside it.
TEST(WriteReportFile, AReadOnlyTargetStaysAsItWas) {
    ScratchFolder folder("velkview_read_only_save");
    const std::string target = folder.File("report.txt");
    ShownReport report = {const_cast<char*>(TwoLines), sizeof TwoLines - 1};
    for (const WindowCalls& calls : {Ansi(), Wide()}) {
        SCOPED_TRACE(calls.Wide ? "wide" : "ansi");
        PutFile(target, "kept read-only");
        ASSERT_TRUE(SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY));
        WindowText* name = ToWindowText(&calls, target.c_str(), -1);
        EXPECT_FALSE(WriteReportFile(&calls, name, &report));
        FreeWindowText(name);
        EXPECT_EQ(Content(target), "kept read-only");
        EXPECT_NE(GetFileAttributesA(target.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"report.txt"});
        SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
        for (const std::string& left : folder.Names())
            SetFileAttributesA(folder.File(left.c_str()).c_str(), FILE_ATTRIBUTE_NORMAL);
        folder.Clear();
    }
}

// The save dialog's outcomes: a dialog that could not open is a failure to
// be told, one closed without a name is not, and a chosen name gets the
// report, or the failure of its write.
std::string ChosenPath;
DWORD DialogError;
const void* StartFolder;
BOOL APIENTRY ChoosingDialog(void* dialog) {
    OPENFILENAMEA* record = static_cast<OPENFILENAMEA*>(dialog);
    StartFolder = record->lpstrInitialDir;
    if (ChosenPath.empty()) return FALSE;
    lstrcpynA(record->lpstrFile, ChosenPath.c_str(), static_cast<int>(record->nMaxFile));
    return TRUE;
}
DWORD APIENTRY LastDialogError(void) { return DialogError; }

TEST(SaveReportAs, TellsEachOutcome) {
    ScratchFolder folder("velkview_dialog_saves");
    const std::string target = folder.File("chosen.txt");
    ShownReport report = {const_cast<char*>(TwoLines), sizeof TwoLines - 1};
    const struct {
        const char* Label;
        std::string Path;
        DWORD Error;
        bool ShortWrite;
        SaveOutcome Outcome;
        const char* Content;
    } Rows[] = {
        {"closed without a name", "", 0, false, SaveCancelled, "before"},
        {"no dialog: CDERR_STRUCTSIZE", "", CDERR_STRUCTSIZE, false, SaveFailed, "before"},
        {"no dialog: CDERR_MEMALLOCFAILURE", "", CDERR_MEMALLOCFAILURE, false, SaveFailed, "before"},
        {"a name chosen", target, 0, false, ReportSaved, TwoLines},
        {"a name chosen, the disk full", target, 0, true, SaveFailed, "before"},
    };
    for (const auto& row : Rows) {
        SCOPED_TRACE(row.Label);
        PutFile(target, "before");
        WindowCalls calls = Ansi();
        calls.GetSaveFileName = ChoosingDialog;
        calls.CommDlgExtendedError = LastDialogError;
        if (row.ShortWrite) calls.WriteFile = ShortWrite;
        ChosenPath = row.Path;
        DialogError = row.Error;
        StartFolder = nullptr;
        EXPECT_EQ(SaveReportAs(&calls, nullptr, &report), row.Outcome);
        EXPECT_EQ(Content(target), row.Content);
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"chosen.txt"});
        // Wine names a documents folder, as every system since Windows 98 does.
        ASSERT_NE(StartFolder, nullptr) << "the dialog starts in the documents folder";
        const DWORD attributes = GetFileAttributesA(static_cast<const char*>(StartFolder));
        EXPECT_NE(attributes, INVALID_FILE_ATTRIBUTES);
        EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
    }
}

// The documents folder comes from whichever of the shell's ways answers,
// newest first: SHGetFolderPath of SHELL32 (Windows 2000 and later) or of
// SHFOLDER.DLL, then SHGetSpecialFolderPath (the shell of Internet Explorer
// 4). A system of the test's own says which answer, and where.
struct FakeShell {
    bool Shell32FolderPath, ShFolderFolderPath, SpecialFolderPath;
    HRESULT FolderPathResult;  // S_FALSE: SHFOLDER's answer for a folder that is not there
} Shell;
template <typename Char>
void PutPath(void* path, const char* folder) {
    Char* out = static_cast<Char*>(path);
    for (; *folder != '\0'; ++folder) *out++ = static_cast<Char>(*folder);
    *out = 0;
}
template <typename Char>
HRESULT WINAPI Shell32FolderPath(HWND, int folder, HANDLE, DWORD flags, void* path) {
    if (folder != 5 || flags != 0) return E_INVALIDARG;  // CSIDL_PERSONAL, SHGFP_TYPE_CURRENT
    PutPath<Char>(path, "C:\\Shell32");
    return Shell.FolderPathResult;
}
template <typename Char>
HRESULT WINAPI ShFolderFolderPath(HWND, int folder, HANDLE, DWORD flags, void* path) {
    if (folder != 5 || flags != 0) return E_INVALIDARG;
    PutPath<Char>(path, "C:\\ShFolder");
    return Shell.FolderPathResult;
}
template <typename Char>
BOOL WINAPI SpecialFolderPath(HWND, void* path, int folder, BOOL create) {
    if (folder != 5 || create) return FALSE;
    PutPath<Char>(path, "C:\\Special");
    return TRUE;
}
template <typename Function>
FARPROC AsFarProc(Function function) {
    return reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(function));
}
FARPROC FakeShellLookup(HMODULE* module, const char* moduleName, const char* name) {
    *module = nullptr;
    const std::string function = name, dll = moduleName;
    const bool wide = function.back() == 'W';
    if (dll == "SHELL32.dll" && function.rfind("SHGetFolderPath", 0) == 0 && Shell.Shell32FolderPath)
        return wide ? AsFarProc(Shell32FolderPath<wchar_t>) : AsFarProc(Shell32FolderPath<char>);
    if (dll == "SHFOLDER.dll" && function.rfind("SHGetFolderPath", 0) == 0 && Shell.ShFolderFolderPath)
        return wide ? AsFarProc(ShFolderFolderPath<wchar_t>) : AsFarProc(ShFolderFolderPath<char>);
    if (dll == "SHELL32.dll" && function.rfind("SHGetSpecialFolderPath", 0) == 0 && Shell.SpecialFolderPath)
        return wide ? AsFarProc(SpecialFolderPath<wchar_t>) : AsFarProc(SpecialFolderPath<char>);
    return nullptr;
}

TEST(DocumentsFolder, WhicheverWayOfTheShellAnswers) {
    static const struct {
        const char* Label;
        FakeShell System;
        const char* Folder;  // null: none offered
    } Rows[] = {
        {"all three: SHELL32's SHGetFolderPath", {true, true, true, S_OK}, "C:\\Shell32"},
        {"only SHELL32's SHGetFolderPath", {true, false, false, S_OK}, "C:\\Shell32"},
        {"only SHFOLDER.DLL's SHGetFolderPath", {false, true, false, S_OK}, "C:\\ShFolder"},
        {"only SHGetSpecialFolderPath", {false, false, true, S_OK}, "C:\\Special"},
        {"SHGetFolderPath without the folder, then the special one",
         {true, true, true, S_FALSE},
         "C:\\Special"},
        {"none: a bare Windows 95", {false, false, false, S_OK}, nullptr},
    };
    for (const WindowCalls& calls : {Ansi(), Wide()}) {
        for (const auto& row : Rows) {
            SCOPED_TRACE(std::string(calls.Wide ? "wide: " : "ansi: ") + row.Label);
            Shell = row.System;
            WindowText* folder = DocumentsFolderFrom(&calls, FakeShellLookup);
            if (row.Folder == nullptr) {
                EXPECT_EQ(folder, nullptr);
            } else {
                ASSERT_NE(folder, nullptr);
                EXPECT_EQ(AsCodePage932(calls, folder), row.Folder);
            }
            FreeWindowText(folder);
        }
    }
}

// The about box's record has one size since Windows 95 (40 bytes, wide or
// not) and shows the program's own icon.
MSGBOXPARAMSA Shown;
int WINAPI RecordedBox(const void* parameters) {
    Shown = *static_cast<const MSGBOXPARAMSA*>(parameters);
    return IDOK;
}
TEST(ShowAbout, HandsTheBoxItsRecordOfWindows95) {
    for (WindowCalls calls : {Ansi(), Wide()}) {
        SCOPED_TRACE(calls.Wide ? "wide" : "ansi");
        calls.MessageBoxIndirect = RecordedBox;
        Shown = MSGBOXPARAMSA{};
        ShowAbout(&calls, nullptr);
        EXPECT_EQ(Shown.cbSize, 40u);
        EXPECT_EQ(Shown.dwStyle & MB_USERICON, static_cast<DWORD>(MB_USERICON));
        EXPECT_EQ(reinterpret_cast<ULONG_PTR>(Shown.lpszIcon), 1u);
    }
}

// The version the box shows is the program's own resource's: this test
// program's is 5.7.0.3 (other_version.rc), which the project never had, so
// a version written into the box by hand, or the project's, shows here.
std::string AboutText;
int WINAPI RecordedAnsiText(const void* parameters) {
    AboutText = static_cast<const MSGBOXPARAMSA*>(parameters)->lpszText;
    return IDOK;
}
TEST(ShowAbout, ShowsTheVersionOfTheProgramsOwnResource) {
    char version[VersionTextBytes] = "";
    ASSERT_TRUE(ProgramVersion(version));
    EXPECT_STREQ(version, "5.7.0.3");
    WindowCalls calls = Ansi();
    calls.MessageBoxIndirect = RecordedAnsiText;
    AboutText.clear();
    ShowAbout(&calls, nullptr);
    EXPECT_NE(AboutText.find(" 5.7.0.3\n"), std::string::npos) << AboutText;
}

// A version resource's head as windres writes it, then the fixed part with
// the version numbers, by hand from VS_VERSIONINFO's layout.
std::vector<BYTE> VersionResource(DWORD signature, DWORD mostSignificant, DWORD leastSignificant) {
    std::vector<BYTE> bytes(40 + sizeof(VS_FIXEDFILEINFO), 0);
    const WORD head[3] = {static_cast<WORD>(bytes.size()), sizeof(VS_FIXEDFILEINFO), 0};
    std::memcpy(bytes.data(), head, sizeof head);
    std::memcpy(bytes.data() + 6, L"VS_VERSION_INFO", 32);
    VS_FIXEDFILEINFO fixed = {};
    fixed.dwSignature = signature;
    fixed.dwFileVersionMS = mostSignificant;
    fixed.dwFileVersionLS = leastSignificant;
    std::memcpy(bytes.data() + 40, &fixed, sizeof fixed);
    return bytes;
}

TEST(VersionOfResource, ReadsTheFixedFileVersion) {
    const struct {
        DWORD Signature, Most, Least;
        DWORD Size;  // 0 for the whole record
        const char* Text;
    } Rows[] = {
        {0xFEEF04BD, 0x00040000, 0x00000002, 0, "4.0.0.2"},
        {0xFEEF04BD, 0x000A0014, 0x0003FFFF, 0, "10.20.3.65535"},
        {0x12345678, 0x00040000, 0x00000002, 0, nullptr},
        {0xFEEF04BD, 0x00040000, 0x00000002, 60, nullptr},
    };
    for (const auto& row : Rows) {
        const std::vector<BYTE> bytes = VersionResource(row.Signature, row.Most, row.Least);
        char text[VersionTextBytes] = "";
        const BOOL read = VersionOfResource(
            bytes.data(), row.Size != 0 ? row.Size : static_cast<DWORD>(bytes.size()), text);
        EXPECT_EQ(read != FALSE, row.Text != nullptr);
        if (row.Text != nullptr) {
            EXPECT_STREQ(text, row.Text);
        }
    }
}

// The report's font is of a fixed pitch whichever the window takes: where it
// cannot show the Japanese (the notice), one of the system's own character
// set, never a Japanese one, which would take the bytes of the system's
// code page as pairs and let the columns drift; where it can, the Japanese
// one where there is one (the test machine has one: the IPA font, which
// Wine finds by its character set).
TEST(CreateReportFont, FixedPitchAndOfTheCharacterSetTheWindowShows) {
    HDC screen = GetDC(nullptr);
    for (const BOOL japanese : {FALSE, TRUE}) {
        SCOPED_TRACE(japanese ? "the Japanese shown" : "under the notice");
        HFONT font = CreateReportFont(screen, japanese);
        ASSERT_NE(font, nullptr);
        TEXTMETRICA metrics = {};
        const HGDIOBJ before = SelectObject(screen, font);
        ASSERT_TRUE(GetTextMetricsA(screen, &metrics));
        SelectObject(screen, before);
        EXPECT_EQ(metrics.tmPitchAndFamily & TMPF_FIXED_PITCH, 0) << "a variable pitch";
        EXPECT_EQ(metrics.tmCharSet == SHIFTJIS_CHARSET, japanese != FALSE)
            << "character set " << static_cast<int>(metrics.tmCharSet);
        DeleteObject(font);
    }
    ReleaseDC(nullptr, screen);
}

TEST(WidestLine, CountsTheBytesOfTheLongestLine) {
    const struct {
        const char* Bytes;
        DWORD Widest;
    } Rows[] = {
        {"", 0}, {"abc", 3}, {"ab\r\ncdef\r\n", 4}, {"abcdef\r\nxy", 6}, {"\x95\x5C\r\nA", 2},
    };
    for (const auto& row : Rows) {
        ShownReport report = {const_cast<char*>(row.Bytes), static_cast<DWORD>(std::strlen(row.Bytes))};
        EXPECT_EQ(WidestLine(&report), row.Widest) << row.Bytes;
    }
}

}  // namespace
