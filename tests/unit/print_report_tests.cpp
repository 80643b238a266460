#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <string>

#include "print_report.h"
#include "report/report_platform.h"
#include "support/counting_heap.h"
#include "velk32.h"

namespace {

HGLOBAL LastBlock;
const char* NextReport = "";

HGLOBAL __cdecl NoReport(void) { return nullptr; }

// A block holding NextReport, as the library hands one over.
HGLOBAL __cdecl GivenReport(void) {
    const std::size_t size = std::strlen(NextReport) + 1;
    LastBlock = GlobalAlloc(GMEM_MOVEABLE, size);
    std::memcpy(GlobalLock(LastBlock), NextReport, size);
    GlobalUnlock(LastBlock);
    return LastBlock;
}

// A movable block of no bytes is a discarded one: GlobalLock gives null.
HGLOBAL __cdecl UnlockableReport(void) {
    LastBlock = GlobalAlloc(GMEM_MOVEABLE, 0);
    return LastBlock;
}

// A scratch file, open for reading and writing, deleted when it ends.
class ScratchFile {
public:
    explicit ScratchFile(DWORD access = GENERIC_READ | GENERIC_WRITE) {
        char folder[MAX_PATH];
        GetTempPathA(MAX_PATH, folder);
        GetTempFileNameA(folder, "vbt", 0, path_);
        handle_ = CreateFileA(path_, access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    }
    ~ScratchFile() { CloseHandle(handle_); }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    HANDLE Handle() const { return handle_; }
    std::string Contents() const {
        std::string contents;
        char buffer[512];
        DWORD read = 0;
        SetFilePointer(handle_, 0, nullptr, FILE_BEGIN);
        while (ReadFile(handle_, buffer, sizeof buffer, &read, nullptr) && read != 0)
            contents.append(buffer, read);
        return contents;
    }

private:
    char path_[MAX_PATH] = {};
    HANDLE handle_;
};

// A console as the printer sees it: GetConsoleMode succeeds for Handle
// alone, and WriteConsoleW keeps what it is given, takes at most Piece
// characters a call, and fails from its FailingCall-th call on (from 1; 0
// for never). Bytes that fall back to WriteFile land in the scratch file
// behind Handle.
struct FakeConsole {
    HANDLE Handle = nullptr;
    bool HasWriteConsoleW = true;
    DWORD Piece = 0xFFFFFFFF;
    unsigned FailingCall = 0;

    unsigned Calls = 0;
    std::wstring Shown;

    // WriteFile to Handle (or, with no console, to any handle) takes at most
    // FilePiece bytes a call, and answers as it is told past that: 0 bytes
    // written with success, as a full non-blocking pipe, or more bytes than
    // it was handed. Other handles get the real WriteFile.
    HANDLE FileHandle = nullptr;
    DWORD FilePiece = 0xFFFFFFFF;
    enum { Honest, TakesNothing, ClaimsTooMuch } FileAnswer = Honest;
    unsigned FileCalls = 0;

    ConsoleFunctions Functions() const {
        return {GetMode, HasWriteConsoleW ? WriteWide : nullptr, WriteBytes};
    }

    static FakeConsole* Active;

private:
    static BOOL WINAPI GetMode(HANDLE handle, LPDWORD mode) {
        *mode = ENABLE_PROCESSED_OUTPUT;
        return handle == Active->Handle && handle != nullptr;
    }
    static BOOL WINAPI WriteWide(HANDLE handle, const VOID* text, DWORD length, LPDWORD written, LPVOID) {
        *written = 0;
        if (handle != Active->Handle) return FALSE;
        if (++Active->Calls >= Active->FailingCall && Active->FailingCall != 0) return FALSE;
        const DWORD taken = length < Active->Piece ? length : Active->Piece;
        Active->Shown.append(static_cast<const wchar_t*>(text), taken);
        *written = taken;
        return TRUE;
    }
    static BOOL WINAPI WriteBytes(HANDLE handle, LPCVOID bytes, DWORD length, LPDWORD written,
                                  LPOVERLAPPED overlapped) {
        if (handle != Active->FileHandle || handle == nullptr)
            return ::WriteFile(handle, bytes, length, written, overlapped);
        ++Active->FileCalls;
        if (Active->FileAnswer == TakesNothing) {
            *written = 0;
            return TRUE;
        }
        const DWORD taken = length < Active->FilePiece ? length : Active->FilePiece;
        if (!::WriteFile(handle, bytes, taken, written, overlapped)) return FALSE;
        if (Active->FileAnswer == ClaimsTooMuch) *written = length + 1;
        return TRUE;
    }
};

FakeConsole* FakeConsole::Active = nullptr;

// The Japanese lines, as a Japanese system's string table gives them.
const PrinterTexts Texts = {"VELKBAT: 環境情報を取得できませんでした（メモリ不足）。",
                            "VELKBAT: 環境情報のメモリブロックを読み出せませんでした。",
                            "VELKBAT: 環境情報を標準出力に書き込めませんでした。"};

class PrintReportTest : public testing::Test {
protected:
    PrintReportTest() { FakeConsole::Active = &console; }
    ~PrintReportTest() override { FakeConsole::Active = nullptr; }

    int Print(ReportSource source, HANDLE out, HANDLE err) {
        const ConsoleFunctions functions = console.Functions();
        return PrintReport(source, out, err, &functions, &Texts);
    }

    FakeConsole console;
    ScratchFile out;
    ScratchFile err;
};

const char FailedWriteLine[] = "VELKBAT: 環境情報を標準出力に書き込めませんでした。\r\n";

// To a file or pipe: the bytes that a C runtime's text mode wrote, every LF
// as CR LF, so the report's CR LF arrive as CR CR LF and the added newline
// as CR LF. Nothing goes to the console functions.
TEST_F(PrintReportTest, FileGetsTheBytesWithEveryLfAsCrLf) {
    static const struct {
        const char* Report;
        const char* Expected;
    } Rows[] = {
        {"line 1\r\nline 2\r\n", "line 1\r\r\nline 2\r\r\n\r\n"},
        {"", "\r\n"},
        {"\n\n", "\r\n\r\n\r\n"},
        {"プロセッサ   :表\r\n", "プロセッサ   :表\r\r\n\r\n"},
    };
    for (const auto& row : Rows) {
        SCOPED_TRACE(row.Report);
        const ScratchFile file;
        NextReport = row.Report;
        EXPECT_EQ(Print(GivenReport, file.Handle(), err.Handle()), 0);
        EXPECT_EQ(file.Contents(), row.Expected);
        // The handle is gone: the block went back with GlobalFree.
        EXPECT_EQ(GlobalSize(LastBlock), 0u);
    }
    EXPECT_EQ(err.Contents(), "");
    EXPECT_EQ(console.Calls, 0u);
}

// To a console: the same text, converted from code page 932, through
// WriteConsoleW, however few characters each call takes. No byte is
// written besides.
TEST_F(PrintReportTest, ConsoleShowsTheTextInUtf16) {
    for (const DWORD piece : {0xFFFFFFFFu, 7u, 1u}) {
        SCOPED_TRACE(piece);
        console.Handle = out.Handle();
        console.Piece = piece;
        console.Shown.clear();
        NextReport = "VELK for Win32j 環境情報表示DLL\r\nプロセッサ   :β\r\n";
        EXPECT_EQ(Print(GivenReport, out.Handle(), err.Handle()), 0);
        EXPECT_EQ(console.Shown, L"VELK for Win32j 環境情報表示DLL\r\r\nプロセッサ   :β\r\r\n\r\n");
    }
    EXPECT_EQ(out.Contents(), "");
    EXPECT_EQ(err.Contents(), "");
}

// A console where WriteConsoleW is missing, or refuses before it showed
// anything (Windows 95, 98 and Me have only a stub): the bytes as they
// are, and a success.
TEST_F(PrintReportTest, ConsoleWithoutWorkingWriteConsoleWGetsTheBytes) {
    static const struct {
        const char* Label;
        bool HasWriteConsoleW;
        unsigned FailingCall;
    } Rows[] = {
        {"no WriteConsoleW", false, 0},
        {"WriteConsoleW a stub that fails", true, 1},
    };
    for (const auto& row : Rows) {
        SCOPED_TRACE(row.Label);
        const ScratchFile screen;
        console.Handle = screen.Handle();
        console.HasWriteConsoleW = row.HasWriteConsoleW;
        console.FailingCall = row.FailingCall;
        console.Calls = 0;
        NextReport = "表\r\n";
        EXPECT_EQ(Print(GivenReport, screen.Handle(), err.Handle()), 0);
        EXPECT_EQ(screen.Contents(), "表\r\r\n\r\n");
        EXPECT_EQ(console.Shown, L"");
    }
    EXPECT_EQ(err.Contents(), "");
}

// A write that fails or stops short: the block is released all the same,
// the status is 1, and the error stream says so in one line.
TEST_F(PrintReportTest, FailedOrShortWriteEndsWithStatus1AndOneLine) {
    const ScratchFile readOnly(GENERIC_READ);
    static const struct {
        const char* Label;
        int Out;  // 0 read-only file, 1 invalid handle, 2 null handle, 3 console failing after some text
    } Rows[] = {
        {"handle open for reading only", 0},
        {"invalid handle", 1},
        {"no handle", 2},
        {"console that fails after the first piece", 3},
    };
    for (const auto& row : Rows) {
        SCOPED_TRACE(row.Label);
        const ScratchFile errors;
        HANDLE target = row.Out == 0 ? readOnly.Handle() : row.Out == 1 ? INVALID_HANDLE_VALUE : nullptr;
        if (row.Out == 3) {
            target = out.Handle();
            console.Handle = target;
            console.Piece = 4;
            console.FailingCall = 2;
        }
        NextReport = "line 1\r\nline 2\r\n";
        EXPECT_EQ(Print(GivenReport, target, errors.Handle()), 1);
        EXPECT_EQ(errors.Contents(), FailedWriteLine);
        EXPECT_EQ(GlobalSize(LastBlock), 0u);
    }
    EXPECT_EQ(readOnly.Contents(), "");
    EXPECT_EQ(out.Contents(), "");
    EXPECT_EQ(console.Shown, L"line");
}

// A file or pipe that takes the bytes a few at a time gets them all; one
// whose WriteFile succeeds without taking a byte, as a full non-blocking
// pipe does, is asked once and the run fails, rather than asking for ever;
// one that claims more than it was handed is no success either.
TEST_F(PrintReportTest, WriteFileThatTakesLittleOrNothing) {
    static const struct {
        const char* Label;
        DWORD Piece;
        decltype(FakeConsole::FileAnswer) Answer;
        int Status;
        unsigned Calls;
        const char* Contents;
    } Rows[] = {
        // 17 bytes: "line 1\r\r\nline 2" and the newline's CR LF.
        {"3 bytes a call", 3, FakeConsole::Honest, 0, 6, "line 1\r\r\nline 2\r\n"},
        {"1 byte a call", 1, FakeConsole::Honest, 0, 17, "line 1\r\r\nline 2\r\n"},
        {"success with 0 bytes written", 0xFFFFFFFF, FakeConsole::TakesNothing, 1, 1, ""},
        {"more bytes written than handed", 4, FakeConsole::ClaimsTooMuch, 1, 1, "line"},
    };
    for (const auto& row : Rows) {
        SCOPED_TRACE(row.Label);
        const ScratchFile file;
        const ScratchFile errors;
        console.FileHandle = file.Handle();
        console.FilePiece = row.Piece;
        console.FileAnswer = row.Answer;
        console.FileCalls = 0;
        NextReport = "line 1\r\nline 2";
        EXPECT_EQ(Print(GivenReport, file.Handle(), errors.Handle()), row.Status);
        EXPECT_EQ(console.FileCalls, row.Calls);
        EXPECT_EQ(file.Contents(), row.Contents);
        EXPECT_EQ(errors.Contents(), row.Status == 0 ? "" : FailedWriteLine);
        EXPECT_EQ(GlobalSize(LastBlock), 0u);
    }
}

TEST_F(PrintReportTest, FailedWriteWithoutAnErrorStreamStillEndsWithStatus1) {
    NextReport = "line 1\r\n";
    EXPECT_EQ(Print(GivenReport, INVALID_HANDLE_VALUE, INVALID_HANDLE_VALUE), 1);
    EXPECT_EQ(GlobalSize(LastBlock), 0u);
}

TEST_F(PrintReportTest, NullHandlePrintsNothingAndFails) {
    EXPECT_EQ(Print(NoReport, out.Handle(), err.Handle()), 1);
    EXPECT_EQ(out.Contents(), "");
    EXPECT_EQ(err.Contents(), "VELKBAT: 環境情報を取得できませんでした（メモリ不足）。\r\n");
}

TEST_F(PrintReportTest, BlockThatCannotBeLockedIsFreedAndFails) {
    EXPECT_EQ(Print(UnlockableReport, out.Handle(), err.Handle()), 1);
    EXPECT_EQ(out.Contents(), "");
    EXPECT_EQ(err.Contents(), "VELKBAT: 環境情報のメモリブロックを読み出せませんでした。\r\n");
    // Freed: the handle is no longer valid.
    EXPECT_EQ(GlobalFlags(LastBlock), static_cast<UINT>(GMEM_INVALID_HANDLE));
}

HGLOBAL WINAPI RefuseGlobalAlloc(UINT, SIZE_T) { return nullptr; }

TEST_F(PrintReportTest, LibraryThatCannotHandOffItsBlockEndsWithStatus1) {
    velk::test::CountingHeap heap;
    {
        velk::InstalledPlatform<velk::ReportPlatform> platform(velk::ReportPlatformSeam);
        platform->GlobalAlloc = RefuseGlobalAlloc;
        EXPECT_EQ(Print(velk32_GetEnvironment, out.Handle(), err.Handle()), 1);
    }
    EXPECT_EQ(out.Contents(), "");
    EXPECT_NE(err.Contents(), "");
    // The report was built and released again inside the library.
    EXPECT_GT(heap.Granted(), 0u);
    EXPECT_EQ(heap.Outstanding(), 0);
}

}  // namespace
