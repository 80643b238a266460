#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <string>

#include "report/resource_lines.h"
#include "report/resource_probe.h"
#include "support/report_texts.h"
#include "text/memory.h"

namespace velk {
namespace {

using test::Take;

// A machine of our choosing behind the resource probe: every call records
// what it was given and answers from the fields below.
struct FakeMachine {
    bool HasMemoryStatusEx;
    bool MemoryStatusExAnswers;
    MemoryStatus64 StatusEx;
    MEMORYSTATUS Status;
    DWORD StatusExLengthSeen;
    DWORD StatusLengthSeen;
    int StatusCalls;

    HDC Dc;
    HWND DcWindow;
    HDC ReleasedDc;
    HWND ReleasedWindow;
    int ReleaseCalls;
    int CapsIndexSeen;
    int PlanesIndexSeen;
    HDC CapsDcSeen;
    int BitsPerPixel;
    int Planes;
    int Width;
    int Height;

    bool WorkAreaAnswers;
    RECT WorkArea;
    UINT WorkAreaAction;
    UINT WorkAreaParameter;
    UINT WorkAreaFlags;

    bool ComputerNameAnswers;
    bool UserNameAnswers;
    const char* ComputerName;
    const char* UserName;
    // Claims success but fills the whole buffer, with no zero anywhere.
    bool NamesOverrunTheirBuffers;
    DWORD ComputerNameSizeSeen;
    DWORD UserNameSizeSeen;
    int AnsiNameCalls;

    // The system's code pages and its Unicode name calls.
    UINT AnsiCodePage;
    bool Cp932Installed;
    bool HasWideNames;
    bool WideNamesAnswer;
    const wchar_t* WideComputerName;
    const wchar_t* WideUserName;
    DWORD WideComputerNameSizeSeen;
    DWORD WideUserNameSizeSeen;
    int WideNameCalls;

    SYSTEMTIME LocalTime;
};

FakeMachine Machine;

BOOL WINAPI FakeGlobalMemoryStatusEx(MemoryStatus64* status) {
    Machine.StatusExLengthSeen = status->dwLength;
    if (!Machine.MemoryStatusExAnswers) return FALSE;
    *status = Machine.StatusEx;
    return TRUE;
}
MemoryStatusExFunction FakeFindGlobalMemoryStatusEx() {
    return Machine.HasMemoryStatusEx ? FakeGlobalMemoryStatusEx : nullptr;
}
void WINAPI FakeGlobalMemoryStatus(LPMEMORYSTATUS status) {
    ++Machine.StatusCalls;
    Machine.StatusLengthSeen = status->dwLength;
    *status = Machine.Status;
}
HDC WINAPI FakeGetDC(HWND window) {
    Machine.DcWindow = window;
    return Machine.Dc;
}
int WINAPI FakeReleaseDC(HWND window, HDC dc) {
    ++Machine.ReleaseCalls;
    Machine.ReleasedWindow = window;
    Machine.ReleasedDc = dc;
    return 1;
}
int WINAPI FakeGetDeviceCaps(HDC dc, int index) {
    Machine.CapsDcSeen = dc;
    if (index == PLANES) {
        Machine.PlanesIndexSeen = index;
        return Machine.Planes;
    }
    Machine.CapsIndexSeen = index;
    return index == BITSPIXEL ? Machine.BitsPerPixel : -1;
}
int WINAPI FakeGetSystemMetrics(int index) {
    if (index == SM_CXSCREEN) return Machine.Width;
    if (index == SM_CYSCREEN) return Machine.Height;
    return -1;
}
BOOL WINAPI FakeSystemParametersInfoA(UINT action, UINT parameter, PVOID data, UINT flags) {
    Machine.WorkAreaAction = action;
    Machine.WorkAreaParameter = parameter;
    Machine.WorkAreaFlags = flags;
    if (!Machine.WorkAreaAnswers) return FALSE;
    *static_cast<RECT*>(data) = Machine.WorkArea;
    return TRUE;
}
// A name as Windows hands it out: with its zero when it fits the size it
// is given, else refused with the size it needs. A refused call scribbles
// over the whole buffer here, so that nothing of a failed read can show.
BOOL FakeNameCall(const char* name, LPSTR buffer, LPDWORD size, DWORD sizeOnSuccess) {
    const DWORD capacity = *size;
    const DWORD needed = static_cast<DWORD>(std::strlen(name)) + 1;
    if (Machine.NamesOverrunTheirBuffers) {
        std::memset(buffer, 'Z', capacity);
        return TRUE;
    }
    if (needed > capacity) {
        std::memset(buffer, '?', capacity);
        *size = needed;
        SetLastError(ERROR_BUFFER_OVERFLOW);
        return FALSE;
    }
    std::memcpy(buffer, name, needed);
    *size = sizeOnSuccess;
    return TRUE;
}
BOOL WINAPI FakeGetComputerNameA(LPSTR buffer, LPDWORD size) {
    ++Machine.AnsiNameCalls;
    Machine.ComputerNameSizeSeen = *size;
    if (!Machine.ComputerNameAnswers) return FALSE;
    // The size comes back without the zero ...
    return FakeNameCall(Machine.ComputerName, buffer, size,
                        static_cast<DWORD>(std::strlen(Machine.ComputerName)));
}
BOOL WINAPI FakeGetUserNameA(LPSTR buffer, LPDWORD size) {
    ++Machine.AnsiNameCalls;
    Machine.UserNameSizeSeen = *size;
    if (!Machine.UserNameAnswers) return FALSE;
    // ... and here with it.
    return FakeNameCall(Machine.UserName, buffer, size,
                        static_cast<DWORD>(std::strlen(Machine.UserName)) + 1);
}
// The decision the load notification makes, for the fake machine's code pages.
bool FakeTextsInUnicode() { return ReadsTextsInUnicode(Machine.AnsiCodePage, Machine.Cp932Installed); }
// The Unicode names, sized in characters; a refused call fails as Windows
// 95's stubs do.
BOOL WideNameCall(const wchar_t* name, LPWSTR buffer, LPDWORD size) {
    ++Machine.WideNameCalls;
    if (!Machine.WideNamesAnswer) {
        SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
        return FALSE;
    }
    const DWORD needed = static_cast<DWORD>(std::wcslen(name)) + 1;
    if (needed > *size) {
        *size = needed;
        SetLastError(ERROR_BUFFER_OVERFLOW);
        return FALSE;
    }
    std::wmemcpy(buffer, name, needed);
    *size = needed - 1;
    return TRUE;
}
BOOL WINAPI FakeGetComputerNameW(LPWSTR buffer, LPDWORD size) {
    Machine.WideComputerNameSizeSeen = *size;
    return WideNameCall(Machine.WideComputerName, buffer, size);
}
BOOL WINAPI FakeGetUserNameW(LPWSTR buffer, LPDWORD size) {
    Machine.WideUserNameSizeSeen = *size;
    return WideNameCall(Machine.WideUserName, buffer, size);
}
WideNameFunction FakeFindGetComputerNameW() { return Machine.HasWideNames ? FakeGetComputerNameW : nullptr; }
WideNameFunction FakeFindGetUserNameW() { return Machine.HasWideNames ? FakeGetUserNameW : nullptr; }
void WINAPI FakeGetLocalTime(LPSYSTEMTIME time) { *time = Machine.LocalTime; }

class ResourceProbeTest : public testing::Test {
protected:
    void SetUp() override {
        Machine = {};
        // 24 GB of memory, which the 32-bit status saturates.
        Machine.HasMemoryStatusEx = true;
        Machine.MemoryStatusExAnswers = true;
        Machine.StatusEx.dwMemoryLoad = 7;
        Machine.StatusEx.ullAvailPhys = 24322981888ull;
        Machine.StatusEx.ullTotalPhys = 25769803776ull;
        Machine.StatusEx.ullAvailPageFile = 30000000000ull;
        Machine.StatusEx.ullTotalPageFile = 34359738368ull;
        Machine.StatusEx.ullAvailVirtual = 2093056000ull;
        Machine.StatusEx.ullTotalVirtual = 2147352576ull;
        Machine.Status.dwMemoryLoad = 5;
        Machine.Status.dwAvailPhys = 314572800;
        Machine.Status.dwTotalPhys = 536334336;
        Machine.Status.dwAvailPageFile = 1073741824;
        Machine.Status.dwTotalPageFile = 1610612736;
        Machine.Status.dwAvailVirtual = 2093056000;
        Machine.Status.dwTotalVirtual = 2147352576;

        Machine.Dc = reinterpret_cast<HDC>(0x5DC);
        Machine.BitsPerPixel = 32;
        Machine.Planes = 1;
        Machine.Width = 1024;
        Machine.Height = 768;
        Machine.WorkAreaAnswers = true;
        Machine.WorkArea = {0, 0, 1024, 740};
        Machine.ComputerNameAnswers = true;
        Machine.UserNameAnswers = true;
        Machine.ComputerName = "PC-VELK";
        Machine.UserName = "tanaka";
        // A Japanese system unless a test says otherwise: the ANSI names.
        Machine.AnsiCodePage = 932;
        Machine.Cp932Installed = true;
        Machine.HasWideNames = true;
        Machine.WideNamesAnswer = true;
        Machine.WideComputerName = L"東京-PC";
        Machine.WideUserName = L"田中";
        Machine.LocalTime.wYear = 2002;
        Machine.LocalTime.wMonth = 7;
        Machine.LocalTime.wDay = 4;
        Machine.LocalTime.wDayOfWeek = 4;
        Machine.LocalTime.wHour = 13;
        Machine.LocalTime.wMinute = 5;
        Machine.LocalTime.wSecond = 9;
        Machine.LocalTime.wMilliseconds = 42;

        *Platform = {
            FakeFindGlobalMemoryStatusEx,
            FakeGlobalMemoryStatus,
            FakeGetDC,
            FakeReleaseDC,
            FakeGetDeviceCaps,
            FakeGetSystemMetrics,
            FakeSystemParametersInfoA,
            FakeGetComputerNameA,
            FakeGetUserNameA,
            FakeFindGetComputerNameW,
            FakeFindGetUserNameW,
            FakeGetLocalTime,
        };
        TextReading->TextsInUnicode = FakeTextsInUnicode;
    }
    // Put the real calls back after each test.
    InstalledPlatform<ResourcePlatform> Platform{ResourcePlatformSeam};
    InstalledPlatform<TextReadingPlatform> TextReading{TextReadingPlatformSeam};
};

TEST_F(ResourceProbeTest, TakesThe64BitStatusWhereKernel32HasIt) {
    static const struct {
        const char* Name;
        bool HasMemoryStatusEx;
        bool MemoryStatusExAnswers;
        bool Expects64Bit;
    } cases[] = {
        {"64-bit status present", true, true, true},
        {"64-bit status absent (Windows 95)", false, false, false},
        {"64-bit status refuses", true, false, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Name);
        SetUp();
        Machine.HasMemoryStatusEx = row.HasMemoryStatusEx;
        Machine.MemoryStatusExAnswers = row.MemoryStatusExAnswers;
        MemoryFacts memory = {};
        ProbeMemory(memory);

        if (row.HasMemoryStatusEx) {
            EXPECT_EQ(Machine.StatusExLengthSeen, 64u);
        }
        if (row.Expects64Bit) {
            EXPECT_EQ(Machine.StatusCalls, 0);
            EXPECT_EQ(memory.Physical.Available, 24322981888ull);
            EXPECT_EQ(memory.Physical.Total, 25769803776ull);
            EXPECT_EQ(memory.PageFile.Available, 30000000000ull);
            EXPECT_EQ(memory.PageFile.Total, 34359738368ull);
            EXPECT_EQ(memory.Load, 7u);
        } else {
            EXPECT_EQ(Machine.StatusCalls, 1);
            EXPECT_EQ(Machine.StatusLengthSeen, 32u);
            EXPECT_EQ(memory.Physical.Available, 314572800u);
            EXPECT_EQ(memory.Physical.Total, 536334336u);
            EXPECT_EQ(memory.PageFile.Available, 1073741824u);
            EXPECT_EQ(memory.PageFile.Total, 1610612736u);
            EXPECT_EQ(memory.Load, 5u);
        }
        EXPECT_EQ(memory.Virtual.Available, 2093056000u);
        EXPECT_EQ(memory.Virtual.Total, 2147352576u);
    }
}

TEST_F(ResourceProbeTest, ReadsTheScreenOfTheDesktopAndReleasesItsDc) {
    ScreenFacts screen = {};
    ProbeScreen(screen);
    EXPECT_EQ(Machine.DcWindow, nullptr);
    EXPECT_EQ(Machine.CapsDcSeen, Machine.Dc);
    EXPECT_EQ(Machine.CapsIndexSeen, 12);
    EXPECT_EQ(Machine.PlanesIndexSeen, 14);
    EXPECT_EQ(Machine.ReleaseCalls, 1);
    EXPECT_EQ(Machine.ReleasedWindow, nullptr);
    EXPECT_EQ(Machine.ReleasedDc, Machine.Dc);
    EXPECT_EQ(Machine.WorkAreaAction, 48u);
    EXPECT_EQ(Machine.WorkAreaParameter, 0u);
    EXPECT_EQ(Machine.WorkAreaFlags, 0u);
    EXPECT_EQ(screen.Width, 1024);
    EXPECT_EQ(screen.Height, 768);
    EXPECT_EQ(screen.BitsPerPixel, 32);
}

// GetDeviceCaps: BITSPIXEL is "the number of adjacent colour bits for each
// pixel", PLANES "the number of colour planes"; the colours are
// 2^(BITSPIXEL x PLANES). A 16-colour VGA mode answers 1 and 4.
TEST_F(ResourceProbeTest, ColourDepthCountsTheBitsOfEveryPlane) {
    static const struct {
        int BitsPerPixel;
        int Planes;
        int Expected;
    } cases[] = {
        {1, 4, 4},    // 16-colour VGA: Safe Mode on 95/98/Me, NT 4.0's VGA mode
        {1, 1, 1},    // monochrome
        {8, 1, 8},    // 256 colours
        {32, 1, 32},  // today's displays
        {24, 0, 24},  // a driver that tells no planes
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.BitsPerPixel << "x" << row.Planes);
        EXPECT_EQ(ColourDepth(row.BitsPerPixel, row.Planes), row.Expected);
        Machine.BitsPerPixel = row.BitsPerPixel;
        Machine.Planes = row.Planes;
        ScreenFacts screen = {};
        ProbeScreen(screen);
        EXPECT_EQ(screen.BitsPerPixel, row.Expected);
    }
    // And the whole line of such a display.
    Machine.BitsPerPixel = 1;
    Machine.Planes = 4;
    Machine.Width = 640;
    Machine.Height = 480;
    Machine.WorkArea = {0, 0, 640, 452};
    const std::string text = Take(AppendResourceLines(nullptr));
    EXPECT_NE(text.find("\r\n画面         :640x480 (4bpp) [ 作業領域 (0,0)-(640,452) ]\r\n"),
              std::string::npos)
        << text;
}

TEST_F(ResourceProbeTest, WorkAreaIsTheWholeScreenWhenWindowsGivesNone) {
    static const struct {
        bool WorkAreaAnswers;
        RECT Expected;
    } cases[] = {
        {true, {0, 0, 1024, 740}},
        {false, {0, 0, 1024, 768}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.WorkAreaAnswers);
        Machine.WorkAreaAnswers = row.WorkAreaAnswers;
        // A failing call may have scribbled on the rectangle; it must not show.
        Machine.WorkArea = row.WorkAreaAnswers ? RECT{0, 0, 1024, 740} : RECT{-1, -1, -1, -1};
        ScreenFacts screen = {};
        ProbeScreen(screen);
        EXPECT_EQ(screen.WorkArea.left, row.Expected.left);
        EXPECT_EQ(screen.WorkArea.top, row.Expected.top);
        EXPECT_EQ(screen.WorkArea.right, row.Expected.right);
        EXPECT_EQ(screen.WorkArea.bottom, row.Expected.bottom);
    }
}

TEST_F(ResourceProbeTest, NamesAreReadIntoBuffersOfTheirFullSize) {
    static const struct {
        bool ComputerNameAnswers;
        bool UserNameAnswers;
    } cases[] = {{true, true}, {false, true}, {true, false}, {false, false}};
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.ComputerNameAnswers << row.UserNameAnswers);
        Machine.ComputerNameAnswers = row.ComputerNameAnswers;
        Machine.UserNameAnswers = row.UserNameAnswers;
        ResourceRecord record = {};
        ProbeResources(record);
        EXPECT_EQ(Machine.ComputerNameSizeSeen, 16u);
        EXPECT_EQ(Machine.UserNameSizeSeen, 260u);
        EXPECT_EQ(record.HasComputerName, row.ComputerNameAnswers);
        EXPECT_EQ(record.HasUserName, row.UserNameAnswers);
        if (row.ComputerNameAnswers) {
            EXPECT_STREQ(record.ComputerName, "PC-VELK");
        }
        if (row.UserNameAnswers) {
            EXPECT_STREQ(record.UserName, "tanaka");
        }
    }
}

// The names come in code page 932 whatever the ANSI code page: as Unicode,
// converted, where the system's own code page is another and 932 is
// installed; else, and where the Unicode calls are missing or fail, as the
// ANSI names.
TEST_F(ResourceProbeTest, NamesInCodePage932WhateverTheAnsiCodePage) {
    static const struct {
        const char* Label;
        UINT AnsiCodePage;
        bool Cp932Installed;
        bool HasWideNames;
        bool WideNamesAnswer;
        bool Unicode;  // expected: the Unicode names, not the ANSI ones
        int WideNameCalls;
    } cases[] = {
        {"ANSI code page 932", 932, true, true, true, false, 0},
        {"code page 1252 with 932 installed", 1252, true, true, true, true, 2},
        {"code page 1251 with 932 installed", 1251, true, true, true, true, 2},
        {"code page 1252 without 932", 1252, false, true, true, false, 0},
        {"no Unicode name calls (Windows 95)", 1252, true, false, false, false, 0},
        {"Unicode name calls that fail", 1252, true, true, false, false, 2},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Label);
        SetUp();
        Machine.AnsiCodePage = row.AnsiCodePage;
        Machine.Cp932Installed = row.Cp932Installed;
        Machine.HasWideNames = row.HasWideNames;
        Machine.WideNamesAnswer = row.WideNamesAnswer;
        ResourceRecord record = {};
        ProbeResources(record);
        EXPECT_TRUE(record.HasComputerName);
        EXPECT_TRUE(record.HasUserName);
        EXPECT_STREQ(record.ComputerName, row.Unicode ? "東京-PC" : "PC-VELK");
        EXPECT_STREQ(record.UserName, row.Unicode ? "田中" : "tanaka");
        EXPECT_EQ(Machine.WideNameCalls, row.WideNameCalls);
        EXPECT_EQ(Machine.AnsiNameCalls, row.Unicode ? 0 : 2);
        if (row.WideNameCalls != 0) {
            EXPECT_EQ(Machine.WideComputerNameSizeSeen, 16u);
            EXPECT_EQ(Machine.WideUserNameSizeSeen, 260u);
        }
    }
}

// A Unicode name must fit its buffer in code page 932 bytes, as the ANSI
// name must on a Japanese system: 16 bytes for the computer, 260 for the
// user, the zero included. A kanji takes two.
TEST_F(ResourceProbeTest, UnicodeNamesAtTheEdgeOfTheirBuffers) {
    const std::wstring kanji7 = L"日本語漢字名前", kanji8 = L"日本語漢字名前子";
    const std::wstring kanji129(129, L'山'), kanji130(130, L'山');
    std::string yama129;
    for (int i = 0; i < 129; ++i) yama129 += "山";
    const struct {
        const char* Label;
        std::wstring ComputerName;
        std::wstring UserName;
        const char* ExpectedComputerName;  // null: no line
        std::string ExpectedUserName;      // empty: no line
    } cases[] = {
        {"7 kanji and a letter: 15 bytes", kanji7 + L"A", L"tanaka", "日本語漢字名前A", "tanaka"},
        {"8 kanji: 16 bytes", kanji8, L"tanaka", nullptr, "tanaka"},
        {"a user name of 129 kanji: 258 bytes", L"PC", kanji129, "PC", yama129},
        {"a user name of 130 kanji: 260 bytes", L"PC", kanji130, "PC", ""},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Label);
        SetUp();
        Machine.AnsiCodePage = 1252;
        Machine.WideComputerName = row.ComputerName.c_str();
        Machine.WideUserName = row.UserName.c_str();
        ResourceRecord record = {};
        ProbeResources(record);
        EXPECT_EQ(record.HasComputerName, row.ExpectedComputerName != nullptr);
        if (row.ExpectedComputerName != nullptr) {
            EXPECT_STREQ(record.ComputerName, row.ExpectedComputerName);
        }
        EXPECT_EQ(record.HasUserName, !row.ExpectedUserName.empty());
        if (!row.ExpectedUserName.empty()) {
            EXPECT_EQ(record.UserName, row.ExpectedUserName);
        }
        // The ANSI name, in another code page, is no stand-in for one too long.
        EXPECT_EQ(Machine.AnsiNameCalls, 0);
    }
}

// The Unicode computer name is as long as GetComputerNameW says, within the
// buffer: what follows it there is no part of it, nor what the stack held
// where the call wrote nothing (Wine's, for an empty name, answers TRUE with
// a length of 0x7FFFFFFF and writes nothing).
BOOL WINAPI NameWithoutItsZero(LPWSTR buffer, LPDWORD size) {
    std::wmemset(buffer, L'X', *size);
    std::wmemcpy(buffer, L"PC-VELK", 7);
    *size = 7;
    return TRUE;
}
BOOL WINAPI EmptyNameAsWineGivesIt(LPWSTR, LPDWORD size) {
    *size = 0x7FFFFFFF;
    return TRUE;
}
BOOL WINAPI ShortNameWithALengthBeyondTheBuffer(LPWSTR buffer, LPDWORD size) {
    std::wmemcpy(buffer, L"AB", 3);
    *size = 0x7FFFFFFF;
    return TRUE;
}
WideNameFunction FindNameWithoutItsZero() { return NameWithoutItsZero; }
WideNameFunction FindEmptyNameAsWineGivesIt() { return EmptyNameAsWineGivesIt; }
WideNameFunction FindShortNameWithALengthBeyondTheBuffer() { return ShortNameWithALengthBeyondTheBuffer; }
// Leaves bytes that are no name where the probe's frame will stand.
__attribute__((noinline)) void LitterTheStack() {
    volatile char litter[16384];
    for (volatile char& byte : litter) byte = 'X';
}

TEST_F(ResourceProbeTest, UnicodeComputerNameIsAsLongAsTheCallSays) {
    static const struct {
        const char* Label;
        WideNameFunction (*Find)();
        const char* Expected;
    } cases[] = {
        {"7 characters, the rest of the buffer not a name", FindNameWithoutItsZero, "PC-VELK"},
        {"nothing written, a length of 0x7FFFFFFF", FindEmptyNameAsWineGivesIt, ""},
        {"a name with its zero, a length beyond the buffer", FindShortNameWithALengthBeyondTheBuffer, "AB"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Label);
        SetUp();
        Machine.AnsiCodePage = 1252;
        Platform->FindGetComputerNameW = row.Find;
        ResourceRecord record = {};
        LitterTheStack();
        ProbeResources(record);
        EXPECT_TRUE(record.HasComputerName);
        EXPECT_STREQ(record.ComputerName, row.Expected);
        EXPECT_EQ(Machine.AnsiNameCalls, 0);
    }
}

// Names at the edge of their buffers (16 bytes for the computer, 260 for the
// user): one that fits has its line, one a byte longer costs only its line,
// and a platform that leaves no zero never makes a line read past a buffer.
TEST_F(ResourceProbeTest, NamesAtTheEdgeOfTheirBuffers) {
    const std::string name15(15, 'C'), name16(16, 'D'), name259(259, 'u'), name260(260, 'v');
    static const std::string ComputerLabel = "\r\nマシン名     :";
    static const std::string UserLabel = "\r\n使用者名     :";
    const struct {
        const char* Label;
        std::string ComputerName;
        std::string UserName;
        bool Overrun;
        std::string NameLines;
    } cases[] = {
        {"15-character computer name", name15, "tanaka", false,
         ComputerLabel + name15 + UserLabel + "tanaka"},
        {"16-character computer name", name16, "tanaka", false, UserLabel + "tanaka"},
        {"259-character user name", "PC-VELK", name259, false,
         ComputerLabel + "PC-VELK" + UserLabel + name259},
        {"260-character user name", "PC-VELK", name260, false, ComputerLabel + "PC-VELK"},
        {"both too long", name16, name260, false, ""},
        {"names without a zero", "PC-VELK", "tanaka", true,
         ComputerLabel + std::string(15, 'Z') + UserLabel + std::string(259, 'Z')},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Label);
        Machine.ComputerName = row.ComputerName.c_str();
        Machine.UserName = row.UserName.c_str();
        Machine.NamesOverrunTheirBuffers = row.Overrun;
        const std::string text = Take(AppendResourceLines(nullptr));
        const std::size_t screen = text.find("\r\n画面         :");
        ASSERT_NE(screen, std::string::npos);
        const std::size_t names = text.find("\r\n", screen + 2);
        const std::size_t date = text.find("\r\n\r\n日付時刻     :");
        ASSERT_NE(date, std::string::npos);
        EXPECT_EQ(text.substr(names, date - names), row.NameLines);
        // The empty line and the date line follow whatever the names did.
        EXPECT_EQ(text.substr(date), "\r\n\r\n日付時刻     : 2002/ 7/ 4(木) 13:05:09.042\r\n");
    }
}

// On a Western system: a computer name of Japanese letters and a user name
// with a line break of its own, through the whole resource block; then the
// ANSI names where they are all there is. Every line is the block's own, and
// no byte of a name can take the byte after the name with it.
TEST_F(ResourceProbeTest, OutsideNamesKeepTheBlockTheirsInCodePage932) {
    static const struct {
        const char* Label;
        UINT AnsiCodePage;
        const wchar_t* WideComputerName;
        const wchar_t* WideUserName;
        const char* ComputerName;  // the ANSI names
        const char* UserName;
        const char* NameLines;
    } cases[] = {
        {"Unicode names", 1252, L"東京", L"ab\r\nEVIL :x", "PC-VELK", "tanaka",
         "\r\nマシン名     :東京\r\n使用者名     :ab??EVIL :x"},
        // 0xE9 is e-acute in code page 1252 and a lead byte in 932.
        {"ANSI names on a system without 932", 1252, nullptr, nullptr, "M\xfcnchen\n", "jos\xe9",
         "\r\nマシン名     :M?nchen?\r\n使用者名     :jos?"},
        {"ANSI names on a Japanese system", 932, nullptr, nullptr, "東京\r", "ab\r\nEVIL :x",
         "\r\nマシン名     :東京?\r\n使用者名     :ab??EVIL :x"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Label);
        SetUp();
        Machine.AnsiCodePage = row.AnsiCodePage;
        Machine.Cp932Installed = row.WideComputerName != nullptr;
        Machine.WideComputerName = row.WideComputerName;
        Machine.WideUserName = row.WideUserName;
        Machine.ComputerName = row.ComputerName;
        Machine.UserName = row.UserName;
        EXPECT_EQ(Take(AppendResourceLines(nullptr)),
                  std::string("\r\n物理メモリ残 :24,322,981,888 /25,769,803,776 バイト(23196/24576MB)"
                              "\r\nスワップ残   :30,000,000,000 /34,359,738,368 バイト(28610/32768MB)"
                              "\r\n仮想メモリ残 : 2,093,056,000 / 2,147,352,576 バイト( 1996/ 2047MB)"
                              "\r\nメモリ使用率 :  7%"
                              "\r\n画面         :1024x768 (32bpp) [ 作業領域 (0,0)-(1024,740) ]") +
                      row.NameLines + "\r\n\r\n日付時刻     : 2002/ 7/ 4(木) 13:05:09.042\r\n");
    }
}

TEST_F(ResourceProbeTest, AppendResourceLinesShowsWhatTheMachineAnswered) {
    // A Windows 95 machine whose work area cannot be read and whose user
    // name is unknown.
    Machine.HasMemoryStatusEx = false;
    Machine.WorkAreaAnswers = false;
    Machine.UserNameAnswers = false;
    EXPECT_EQ(Take(AppendResourceLines(nullptr)),
              "\r\n物理メモリ残 :   314,572,800 /   536,334,336 バイト(  300/  511MB)"
              "\r\nスワップ残   : 1,073,741,824 / 1,610,612,736 バイト( 1024/ 1536MB)"
              "\r\n仮想メモリ残 : 2,093,056,000 / 2,147,352,576 バイト( 1996/ 2047MB)"
              "\r\nメモリ使用率 :  5%"
              "\r\n画面         :1024x768 (32bpp) [ 作業領域 (0,0)-(1024,768) ]"
              "\r\nマシン名     :PC-VELK"
              "\r\n"
              "\r\n日付時刻     : 2002/ 7/ 4(木) 13:05:09.042\r\n");

    // The same machine with the 64-bit status: 24 GB shows as 24 GB.
    Machine.HasMemoryStatusEx = true;
    const std::string text = Take(AppendResourceLines(nullptr));
    EXPECT_NE(text.find("\r\n物理メモリ残 :24,322,981,888 /25,769,803,776 バイト(23196/24576MB)"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\r\nスワップ残   :30,000,000,000 /34,359,738,368 バイト(28610/32768MB)"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("\r\nメモリ使用率 :  7%"), std::string::npos) << text;
}

}  // namespace
}  // namespace velk
