// The registry key wrapper against the real registry of the Wine prefix,
// in a key of the test's own under HKEY_CURRENT_USER.
#include <gtest/gtest.h>
#include <windows.h>
// After windows.h, which it needs.
#include <sddl.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/counting_heap.h"
#include "support/scratch_registry_key.h"
#include "support/warning_recorder.h"
#include "text/memory.h"
#include "winenv/registry_key.h"

namespace velk {
namespace {

using test::CountingHeap;
using test::ScratchRegistryKey;
using test::WarningRecorder;

#define REPORT_TO_AUTHOR \
    "このメッセージが表示されたら、現在編集している/していたダイアログの名前を、作者まで報告してください。"
const std::string AutoClose = "レジストリを自動クローズしました。\n" REPORT_TO_AUTHOR;
const std::string DoubleOpen =
    "レジストリキーを多重オープンしようとしたので保護しました。\n" REPORT_TO_AUTHOR;
const std::string DoubleClose = "レジストリを多重クローズしようとしたので保護しました。\n" REPORT_TO_AUTHOR;
const std::string ValueExistClosed =
    "開かれていないキーを対象に ValueExist が行われようとしたので保護します。\n" REPORT_TO_AUTHOR;
const std::string ReadStringClosed =
    "開かれていないキーを対象に RegReadString が行われようとしたので保護します。\n" REPORT_TO_AUTHOR;
#undef REPORT_TO_AUTHOR

bool KeyExists(const std::string& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(ScratchRegistryKey::Root(), path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

bool HandleIsOpen(HKEY key) {
    return RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                            nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

class RegistryKeyTest : public testing::Test {
protected:
    ScratchRegistryKey scratch{"registry_key_tests"};
    WarningRecorder warnings;
    std::string present = scratch.Below("present");
    std::string missing = scratch.Below("missing");

    void SetUp() override { scratch.SetText("Value", "text", "present"); }
};

// Every row of the wrapper's state table, as a script of calls on one
// object: the result of each call, the warnings in order, and whether a key
// is open before the object ends.
enum Step { OpenPresent, OpenMissing, CreateMissing, Close, Exist, Read, ReadAlloc };

TEST_F(RegistryKeyTest, FollowsItsStateTable) {
    static const struct {
        const char* Label;
        std::vector<Step> Steps;
        std::vector<int> Results;  // bools as 0/1; ReadAlloc: 1 for a text
        std::vector<std::string> Warnings;
        bool OpenAtEnd;
    } cases[] = {
        {"open a present key", {OpenPresent}, {1}, {}, true},
        {"open a missing key without creating it", {OpenMissing}, {0}, {}, false},
        {"create a missing key", {CreateMissing}, {1}, {}, true},
        {"open over an open key", {OpenPresent, OpenPresent}, {1, 1}, {DoubleOpen}, true},
        {"open over an open key, the new open fails",
         {OpenPresent, OpenMissing},
         {1, 0},
         {DoubleOpen},
         false},
        {"close an open key", {OpenPresent, Close}, {1, 1}, {}, false},
        {"close twice", {OpenPresent, Close, Close}, {1, 1, 0}, {DoubleClose}, false},
        {"close a key never opened", {Close}, {0}, {DoubleClose}, false},
        {"ValueExist with no key", {Exist}, {-1}, {ValueExistClosed}, false},
        {"RegReadString with no key", {Read}, {0}, {ReadStringClosed}, false},
        {"RegReadStringAlloc with no key warns once", {ReadAlloc}, {0}, {ValueExistClosed}, false},
        {"read through an open key",
         {OpenPresent, Exist, Read, ReadAlloc, Close},
         {1, 5, 1, 1, 1},
         {},
         false},
        {"read after closing", {OpenPresent, Close, Exist}, {1, 1, -1}, {ValueExistClosed}, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Label);
        WarningRecorder recorder;
        std::vector<int> results;
        bool openAtEnd = false;
        {
            RegistryKey key;
            for (Step step : row.Steps) {
                char buffer[16] = "untouched";
                switch (step) {
                    case OpenPresent:
                        results.push_back(key.RegOpen(scratch.Root(), present.c_str(), false));
                        break;
                    case OpenMissing:
                        results.push_back(key.RegOpen(scratch.Root(), missing.c_str(), false));
                        break;
                    case CreateMissing:
                        results.push_back(key.RegOpen(scratch.Root(), missing.c_str(), true));
                        break;
                    case Close:
                        results.push_back(key.RegClose());
                        break;
                    case Exist:
                        results.push_back(key.ValueExist("Value"));
                        break;
                    case Read:
                        results.push_back(key.RegReadString("Value", buffer, sizeof buffer));
                        break;
                    case ReadAlloc: {
                        char* text = key.RegReadStringAlloc(nullptr, "Value");
                        results.push_back(text != nullptr);
                        FreeMemory(text);
                        break;
                    }
                }
            }
            openAtEnd = key.Handle() != nullptr;
            if (openAtEnd) key.RegClose();
        }
        EXPECT_EQ(results, row.Results);
        EXPECT_EQ(recorder.Texts(), row.Warnings);
        EXPECT_EQ(openAtEnd, row.OpenAtEnd);
        RegDeleteKeyA(scratch.Root(), missing.c_str());
    }
}

TEST_F(RegistryKeyTest, EveryWarningIsAnOwnerlessWarningBoxCaptionedRegistryClass) {
    {
        RegistryKey key;
        key.RegClose();
        key.ValueExist("Value");
        char buffer[4];
        key.RegReadString("Value", buffer, sizeof buffer);
        key.RegOpen(scratch.Root(), present.c_str(), false);
        key.RegOpen(scratch.Root(), present.c_str(), false);
    }
    ASSERT_EQ(warnings.Texts(), (std::vector<std::string>{DoubleClose, ValueExistClosed, ReadStringClosed,
                                                          DoubleOpen, AutoClose}));
    for (const auto& warning : warnings.Warnings()) {
        SCOPED_TRACE(warning.Text);
        EXPECT_EQ(warning.Owner, nullptr);
        EXPECT_EQ(warning.Caption, "Registry Class");
        EXPECT_EQ(warning.Style, static_cast<UINT>(MB_ICONWARNING));
        EXPECT_EQ(warning.Style, 0x30u);
    }
}

TEST_F(RegistryKeyTest, DoubleOpenClosesTheOldKeyBeforeItWarns) {
    RegistryKey key;
    ASSERT_TRUE(key.RegOpen(scratch.Root(), present.c_str(), false));
    const HKEY old = key.Handle();
    bool oldOpenDuringWarning = true;
    HKEY heldDuringWarning = old;
    warnings.OnWarning([&] {
        oldOpenDuringWarning = HandleIsOpen(old);
        heldDuringWarning = key.Handle();
    });
    EXPECT_TRUE(key.RegOpen(scratch.Root(), present.c_str(), false));
    EXPECT_EQ(warnings.Texts(), std::vector<std::string>{DoubleOpen});
    EXPECT_FALSE(oldOpenDuringWarning);
    EXPECT_EQ(heldDuringWarning, nullptr);
    EXPECT_EQ(key.ValueExist("Value"), 5);
    key.RegClose();
}

TEST_F(RegistryKeyTest, EndOfScopeClosesTheKeyBeforeItWarns) {
    HKEY handle = nullptr;
    bool openDuringWarning = true;
    warnings.OnWarning([&] { openDuringWarning = HandleIsOpen(handle); });
    {
        RegistryKey key;
        ASSERT_TRUE(key.RegOpen(scratch.Root(), present.c_str(), false));
        handle = key.Handle();
        EXPECT_TRUE(HandleIsOpen(handle));
    }
    EXPECT_EQ(warnings.Texts(), std::vector<std::string>{AutoClose});
    EXPECT_FALSE(openDuringWarning);
}

TEST_F(RegistryKeyTest, ReadStringEmptiesTheBufferBeforeWarningAndRefusesNullArguments) {
    RegistryKey key;
    char buffer[8] = "abcdefg";
    char atWarning = '?';
    warnings.OnWarning([&] { atWarning = buffer[0]; });
    EXPECT_FALSE(key.RegReadString("Value", buffer, sizeof buffer));
    EXPECT_EQ(atWarning, '\0');
    EXPECT_EQ(std::memcmp(buffer, "\0bcdefg", 8), 0);

    // A null name or buffer is refused before anything else: no warning,
    // the buffer as it was, on a closed key and on an open one.
    std::memcpy(buffer, "abcdefg", 8);
    EXPECT_FALSE(key.RegReadString(nullptr, buffer, sizeof buffer));
    EXPECT_FALSE(key.RegReadString("Value", nullptr, sizeof buffer));
    ASSERT_TRUE(key.RegOpen(scratch.Root(), present.c_str(), false));
    EXPECT_FALSE(key.RegReadString(nullptr, buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "abcdefg");
    EXPECT_EQ(warnings.Texts().size(), 1u);

    // A buffer of no bytes cannot hold even the zero: nothing is written.
    char none = 'x';
    EXPECT_FALSE(key.RegReadString("Value", &none, 0));
    EXPECT_EQ(none, 'x');
    key.RegClose();
}

TEST_F(RegistryKeyTest, CreatesAMissingKeyOnlyWhenAsked) {
    RegistryKey key;
    EXPECT_FALSE(key.RegOpen(scratch.Root(), missing.c_str(), false));
    EXPECT_FALSE(KeyExists(missing));
    EXPECT_TRUE(key.RegOpen(scratch.Root(), missing.c_str(), true));
    EXPECT_TRUE(KeyExists(missing));
    key.RegClose();
}

// Values of every shape, read into a buffer of 8 bytes followed by guard
// bytes that must stay untouched.
TEST_F(RegistryKeyTest, ReadsValuesOfEveryShapeAsTextsEndedInsideTheBuffer) {
    constexpr std::uint32_t Capacity = 8;
    // A text stored without its zero gains one on the way through the ANSI
    // calls on some systems (Wine among them) and not on others.
    constexpr std::int32_t FourOrFive = -2;
    const DWORD number = 0x00434241;  // "ABC" and a zero, low byte first
    static const struct {
        const char* Label;
        DWORD Type;
        const char* Data;
        DWORD Size;
        std::int32_t Exist;
        bool Read;
        const char* ReadBytes;  // the buffer's bytes up to and with the first zero
        std::size_t ReadLength;
        const char* AllocText;  // what RegReadStringAlloc("dflt", ...) gives
    } cases[] = {
        {"text much shorter than the buffer", REG_SZ, "abc", 4, 4, true, "abc", 4, "abc"},
        {"text one byte shorter than the buffer", REG_SZ, "abcdef", 7, 7, true, "abcdef", 7, "abcdef"},
        {"text with its zero equal to the buffer", REG_SZ, "abcdefg", 8, 8, true, "abcdefg", 8, "abcdefg"},
        {"text one byte longer than the buffer", REG_SZ, "abcdefgh", 9, 9, false, "", 1, "abcdefgh"},
        {"text stored without its zero", REG_SZ, "abcd", 4, FourOrFive, true, "abcd", 5, "abcd"},
        {"binary one byte shorter than the buffer", REG_BINARY, "ABCDEFG", 7, 7, true, "ABCDEFG", 8,
         "ABCDEFG"},
        {"binary without a zero exactly filling the buffer", REG_BINARY, "ABCDEFGH", 8, 8, false, "", 1,
         "ABCDEFGH"},
        {"binary with a zero inside, copied unchanged", REG_BINARY, "AB\0CD", 5, 5, true, "AB\0CD", 6, "AB"},
        {"a 32-bit number", REG_DWORD, reinterpret_cast<const char*>(&number), 4, 4, true, "ABC", 4, "ABC"},
        {"binary of zero bytes", REG_BINARY, "", 0, 0, true, "", 1, "dflt"},
        {"text of zero bytes", REG_SZ, "", 0, 0, true, "", 1, "dflt"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Label);
        scratch.Set("Shape", row.Type, row.Data, row.Size);
        RegistryKey key;
        ASSERT_TRUE(key.RegOpen(scratch.Root(), scratch.Path().c_str(), false));
        const std::int32_t exist = key.ValueExist("Shape");
        if (row.Exist == FourOrFive) {
            EXPECT_TRUE(exist == 4 || exist == 5) << exist;
        } else {
            EXPECT_EQ(exist, row.Exist);
        }

        char buffer[Capacity + 8];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(key.RegReadString("Shape", buffer, Capacity), row.Read);
        EXPECT_EQ(std::string(buffer, row.ReadLength), std::string(row.ReadBytes, row.ReadLength));
        EXPECT_EQ(std::string(buffer + Capacity, 8), std::string(8, '#'));

        CountingHeap heap;
        char* text = key.RegReadStringAlloc("dflt", "Shape");
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text, row.AllocText);
        // The block is one byte longer than the value, for the zero. A text
        // is read in Unicode on this system (code page 1252), into a buffer
        // of its own before its block; for these letters its bytes in code
        // page 932 are those of the ANSI read.
        ASSERT_FALSE(heap.RequestSizes().empty());
        EXPECT_EQ(heap.RequestSizes().back(), exist > 0 ? exist + 1u : 5u);
        EXPECT_EQ(heap.RequestSizes().size(), row.Type == REG_SZ && row.Size != 0 ? 2u : 1u);
        FreeMemory(text);
        EXPECT_EQ(heap.Outstanding(), 0);
        key.RegClose();
    }
    EXPECT_TRUE(warnings.Texts().empty());
}

// The edges of the buffer that the "Plus! VersionNumber" text is read into,
// 269 bytes, and values far beyond it: sizes of the stored value, a text's
// zero included. A text ends inside the buffer; bytes that fill it without
// a zero count as too long and leave it empty.
TEST_F(RegistryKeyTest, ReadsTextsAtThePlusBuffersEdgesAndFarBeyond) {
    constexpr std::uint32_t Capacity = 269;
    const auto text = [](std::size_t size, char letter) { return std::string(size - 1, letter) + '\0'; };
    const DWORD fourPointFour = 0x00342e34;  // "4.4" and a zero, low byte first
    const DWORD digits = 0x34333231;         // "1234", no zero
    const struct {
        const char* Label;
        DWORD Type;
        std::string Data;
        bool Read;
        std::string Shown;  // the buffer's text, without its zero
    } cases[] = {
        {"a text of 0 bytes", REG_SZ, "", true, ""},
        {"a text of 267 bytes", REG_SZ, text(267, 'a'), true, std::string(266, 'a')},
        {"a text of 268 bytes", REG_SZ, text(268, 'b'), true, std::string(267, 'b')},
        {"a text of 269 bytes fills the buffer with its zero", REG_SZ, text(269, 'c'), true,
         std::string(268, 'c')},
        {"a text of 270 bytes is too long", REG_SZ, text(270, 'd'), false, ""},
        {"a text of 70,000 bytes is too long", REG_SZ, text(70000, 'e'), false, ""},
        {"binary of 0 bytes", REG_BINARY, "", true, ""},
        {"binary of 268 bytes without a zero ends inside the buffer", REG_BINARY, std::string(268, 'f'), true,
         std::string(268, 'f')},
        {"binary of 269 bytes without a zero fills the buffer: too long", REG_BINARY, std::string(269, 'g'),
         false, ""},
        {"binary of 70,000 bytes", REG_BINARY, std::string(70000, 'h'), false, ""},
        {"a number whose bytes spell 4.4 and a zero", REG_DWORD,
         std::string(reinterpret_cast<const char*>(&fourPointFour), 4), true, "4.4"},
        {"a number whose four bytes spell 1234, no zero", REG_DWORD,
         std::string(reinterpret_cast<const char*>(&digits), 4), true, "1234"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Label);
        scratch.Set("Plus", row.Type, row.Data.data(), static_cast<DWORD>(row.Data.size()));
        RegistryKey key;
        ASSERT_TRUE(key.RegOpen(scratch.Root(), scratch.Path().c_str(), false));
        std::vector<char> buffer(Capacity + 8, '#');
        EXPECT_EQ(key.RegReadString("Plus", buffer.data(), Capacity), row.Read);
        EXPECT_EQ(std::string(buffer.data()), row.Shown);
        EXPECT_EQ(std::string(buffer.data() + Capacity, 8), std::string(8, '#'));
        key.RegClose();
    }
    EXPECT_TRUE(warnings.Texts().empty());
}

TEST_F(RegistryKeyTest, AnAbsentValueGivesTheDefaultOrNothing) {
    RegistryKey key;
    ASSERT_TRUE(key.RegOpen(scratch.Root(), present.c_str(), false));
    EXPECT_EQ(key.ValueExist("Absent"), -1);
    char buffer[8] = "abcdefg";
    EXPECT_FALSE(key.RegReadString("Absent", buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "");

    char* copy = key.RegReadStringAlloc("default", "Absent");
    EXPECT_STREQ(copy, "default");
    FreeMemory(copy);
    EXPECT_EQ(key.RegReadStringAlloc(nullptr, "Absent"), nullptr);
    key.RegClose();

    // Through a closed key: one warning, then the same answers.
    char* closedCopy = key.RegReadStringAlloc("default", "Value");
    EXPECT_STREQ(closedCopy, "default");
    FreeMemory(closedCopy);
    EXPECT_EQ(warnings.Texts(), std::vector<std::string>{ValueExistClosed});
}

TEST_F(RegistryKeyTest, AShortHeapGivesNoTextAndNoWarning) {
    RegistryKey key;
    ASSERT_TRUE(key.RegOpen(scratch.Root(), present.c_str(), false));
    CountingHeap heap;
    heap.FailFrom(1);
    EXPECT_EQ(key.RegReadStringAlloc(nullptr, "Value"), nullptr);
    EXPECT_EQ(key.RegReadStringAlloc("default", "Absent"), nullptr);
    EXPECT_EQ(heap.Outstanding(), 0);
    key.RegClose();
    EXPECT_TRUE(warnings.Texts().empty());
}

// A key that is only read is opened with read rights: a key whose write
// access is refused still opens, and an opened key cannot be written.
TEST_F(RegistryKeyTest, OpensForReadingOnly) {
    const std::string readOnly = scratch.Below("read only");
    scratch.SetText("Value", "kept", "read only");
    PSECURITY_DESCRIPTOR readOnlyForEveryone = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA("D:P(A;;KR;;;WD)", SDDL_REVISION_1,
                                                                     &readOnlyForEveryone, nullptr));
    HKEY raw = nullptr;
    ASSERT_EQ(RegOpenKeyExA(scratch.Root(), readOnly.c_str(), 0, KEY_ALL_ACCESS, &raw), ERROR_SUCCESS);
    ASSERT_EQ(RegSetKeySecurity(raw, DACL_SECURITY_INFORMATION, readOnlyForEveryone), ERROR_SUCCESS);
    RegCloseKey(raw);
    LocalFree(readOnlyForEveryone);
    // The refusal is real: all access rights are no longer granted.
    ASSERT_EQ(RegOpenKeyExA(scratch.Root(), readOnly.c_str(), 0, KEY_ALL_ACCESS, &raw), ERROR_ACCESS_DENIED);

    RegistryKey key;
    ASSERT_TRUE(key.RegOpen(scratch.Root(), readOnly.c_str(), false));
    char buffer[8];
    EXPECT_TRUE(key.RegReadString("Value", buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "kept");
    key.RegClose();

    const char data[] = "new";
    ASSERT_TRUE(key.RegOpen(scratch.Root(), present.c_str(), false));
    EXPECT_EQ(
        RegSetValueExA(key.Handle(), "Other", 0, REG_SZ, reinterpret_cast<const BYTE*>(data), sizeof data),
        ERROR_ACCESS_DENIED);
    key.RegClose();

    // A key that the object creates is its caller's to fill.
    ASSERT_TRUE(key.RegOpen(scratch.Root(), missing.c_str(), true));
    EXPECT_EQ(
        RegSetValueExA(key.Handle(), "Other", 0, REG_SZ, reinterpret_cast<const BYTE*>(data), sizeof data),
        ERROR_SUCCESS);
    key.RegClose();

    RegDeleteKeyA(scratch.Root(), readOnly.c_str());
    EXPECT_TRUE(warnings.Texts().empty());
}

// A text value as the report's texts need it: in code page 932 whatever the
// ANSI code page, read in Unicode and converted where that code page is
// another and 932 is installed; the ANSI read where it is 932, where 932 is
// missing, or where the Unicode read is missing or fails, as on Windows 95.
// This prefix's own ANSI code page is 1252, so an ANSI read of a Cyrillic or
// Japanese text gives question marks.
UINT AnsiCodePage;
BOOL Cp932Installed;
// The decision the load notification makes, for the fake system's code pages.
bool FakeTextsInUnicode() { return ReadsTextsInUnicode(AnsiCodePage, Cp932Installed != FALSE); }
LONG WINAPI StubRegQueryValueExW(HKEY, LPCWSTR, LPDWORD, LPDWORD, LPBYTE, LPDWORD) {
    return ERROR_CALL_NOT_IMPLEMENTED;
}
RegQueryValueExWFunction NoWideRead() { return nullptr; }
RegQueryValueExWFunction StubWideRead() { return StubRegQueryValueExW; }
RegQueryValueExWFunction RealWideRead() { return OptionalFunctions().RegQueryValueExW; }

// Stores `bytes` bytes of the units at `text` as they are (0: the text and
// its zero), so that a value may end inside a unit.
void SetWideValue(const std::string& path, const char* name, DWORD type, const wchar_t* text, DWORD bytes) {
    HKEY raw = nullptr;
    ASSERT_EQ(RegOpenKeyExA(ScratchRegistryKey::Root(), path.c_str(), 0, KEY_SET_VALUE, &raw), ERROR_SUCCESS);
    std::wstring wideName(name, name + std::strlen(name));
    if (bytes == 0) bytes = static_cast<DWORD>((std::wcslen(text) + 1) * sizeof(wchar_t));
    EXPECT_EQ(RegSetValueExW(raw, wideName.c_str(), 0, type, reinterpret_cast<const BYTE*>(text), bytes),
              ERROR_SUCCESS);
    RegCloseKey(raw);
}

void SetWideText(const std::string& path, const char* name, const std::wstring& text) {
    SetWideValue(path, name, REG_SZ, text.c_str(), 0);
}

// Each kind of text is read in Unicode: REG_EXPAND_SZ as it is stored (the
// read expands nothing), REG_MULTI_SZ up to the zero after its first text.
// A value whose byte count is odd, as RegSetValueExW stores one when given
// an odd size, ends with half a unit, which is no character: the text ends
// before it, whether the half is of the text's zero or of a letter.
TEST_F(RegistryKeyTest, TextsComeInCodePage932WhateverTheAnsiCodePage) {
    static const struct {
        const char* Label;
        UINT AnsiCodePage;
        BOOL Cp932Installed;
        RegQueryValueExWFunction (*FindWideRead)();
        const wchar_t* Stored;
        const char* Read;  // by RegReadString and by RegReadStringAlloc
        DWORD Type = REG_SZ;
        DWORD StoredBytes = 0;  // 0: the text and its zero
    } cases[] = {
        {"code page 1251: Cyrillic in 932", 1251, TRUE, RealWideRead, L"9.0 \x0416", "9.0 Ж"},
        {"REG_EXPAND_SZ under 1251", 1251, TRUE, RealWideRead, L"9.0 \x0416 %TEMP%", "9.0 Ж %TEMP%",
         REG_EXPAND_SZ},
        {"REG_MULTI_SZ under 1251: its first text", 1251, TRUE, RealWideRead,
         L"9.0 \x0416\0"
         L"\x0436\0",
         "9.0 Ж", REG_MULTI_SZ, 18},
        {"REG_EXPAND_SZ under 1252: kanji", 1252, TRUE, RealWideRead, L"\x6771\x4eac", "東京", REG_EXPAND_SZ},
        {"REG_MULTI_SZ under 1252: kanji", 1252, TRUE, RealWideRead,
         L"\x6771\0"
         L"\x4eac\0",
         "東", REG_MULTI_SZ, 10},
        {"an odd byte count: half of the zero", 1251, TRUE, RealWideRead, L"9.0 \x0416", "9.0 Ж", REG_SZ, 11},
        {"an odd byte count: half of a letter", 1251, TRUE, RealWideRead,
         L"9.0 \x0416"
         L"\x4141",
         "9.0 Ж", REG_SZ, 11},
        {"cut inside a character: a surrogate pair's first half alone", 1251, TRUE, RealWideRead,
         L"9.0 \x0416\xD83D\xDE00", "9.0 Ж?", REG_SZ, 12},
        {"code page 932, odd byte count: the ANSI read", 932, TRUE, RealWideRead, L"9.0 \x0416", "9.0 ?",
         REG_SZ, 11},
        {"code page 1252: kanji in 932", 1252, TRUE, RealWideRead,
         L"\x6771\x4eac"
         L" 7",
         "東京 7"},
        {"a character that 932 lacks: what the system's conversion makes of it", 1251, TRUE, RealWideRead,
         L"\x20ac"
         L"1",
         "?1"},
        {"code page 932: the ANSI read", 932, TRUE, RealWideRead, L"9.0 \x0416", "9.0 ?"},
        {"932 not installed: the ANSI read", 1251, FALSE, RealWideRead, L"9.0 \x0416", "9.0 ?"},
        {"no Unicode read: the ANSI read", 1251, TRUE, NoWideRead, L"9.0 \x0416", "9.0 ?"},
        {"a Unicode read that fails, as Windows 95's stub: the ANSI read", 1251, TRUE, StubWideRead,
         L"9.0 \x0416", "9.0 ?"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Label);
        SetWideValue(present, "Text", row.Type, row.Stored, row.StoredBytes);
        InstalledPlatform<RegistryKeyPlatform> platform(RegistryKeyPlatformSeam);
        AnsiCodePage = row.AnsiCodePage;
        Cp932Installed = row.Cp932Installed;
        InstalledPlatform<TextReadingPlatform> reading(TextReadingPlatformSeam);
        reading->TextsInUnicode = FakeTextsInUnicode;
        platform->FindRegQueryValueExW = row.FindWideRead;

        RegistryKey key;
        ASSERT_TRUE(key.RegOpen(scratch.Root(), present.c_str(), false));
        char buffer[16];
        EXPECT_TRUE(key.RegReadString("Text", buffer, sizeof buffer));
        EXPECT_STREQ(buffer, row.Read);
        char* text = key.RegReadStringAlloc(nullptr, "Text");
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text, row.Read);
        FreeMemory(text);
        key.RegClose();
    }
    EXPECT_TRUE(warnings.Texts().empty());
}

// The capacity counts the text's bytes in code page 932, as on a system
// whose ANSI code page is 932: in a buffer of 8, three Cyrillic letters (6
// bytes), a letter and the zero just fit, four Cyrillic letters do not,
// though their ANSI form (4 bytes and the zero) would. The heap block of
// RegReadStringAlloc is as long as the stored text in 932, its zero
// included, and one byte more, whatever the size that the ANSI call tells.
TEST_F(RegistryKeyTest, TextsReadInUnicodeFitByTheirBytesInCodePage932) {
    static const struct {
        const char* Label;
        const wchar_t* Stored;
        bool Fits;
        const char* Text;
    } cases[] = {
        {"six bytes and the zero", L"\x0416\x0416\x0416", true, "ЖЖЖ"},
        {"seven bytes and the zero fill the buffer",
         L"\x0416\x0416\x0416"
         L"a",
         true, "ЖЖЖa"},
        {"eight bytes and the zero", L"\x0416\x0416\x0416\x0416", false, "ЖЖЖЖ"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Label);
        SetWideText(present, "Text", row.Stored);
        RegistryKey key;
        ASSERT_TRUE(key.RegOpen(scratch.Root(), present.c_str(), false));
        char buffer[8 + 8];
        std::memset(buffer, '#', sizeof buffer);
        EXPECT_EQ(key.RegReadString("Text", buffer, 8), row.Fits);
        EXPECT_STREQ(buffer, row.Fits ? row.Text : "");
        EXPECT_EQ(std::string(buffer + 8, 8), std::string(8, '#'));

        CountingHeap heap;
        char* text = key.RegReadStringAlloc(nullptr, "Text");
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text, row.Text);
        EXPECT_EQ(heap.RequestSizes().back(), std::strlen(row.Text) + 2);  // its zero and the stored one
        FreeMemory(text);
        key.RegClose();
    }
}

}  // namespace
}  // namespace velk
