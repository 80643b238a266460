// Reads the version resources of VELK32.dll, VELKBAT.exe and VELKVIEW.exe
// back the way Explorer does (VELKVIEW.exe's, which has one per language of
// its interface, each in its language), and the report's first line against
// the library's.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "velk32.h"
#include "velk32_version.h"

namespace {

// One string the version resource must hold. Both pointers refer to string literals in the table
// below, so nothing here owns memory.
struct Entry {
    const wchar_t* Name;
    const wchar_t* Value;
};

// One test parameter: a file on disk and what its version resource must say. A file that has a
// resource for each language takes one row per language.
struct Binary {
    const char* Label;  // the test's name
    const wchar_t* File;
    DWORD FileType;
    WORD Language;  // of its one translation
    // Names the string table as eight hex digits, language first and then code page: "041104b0" is
    // language 0x0411 with code page 0x04b0. Its first half must therefore match Language.
    const wchar_t* Block;
    bool OnePerLanguage;  // one resource for each language: read this one
    std::vector<Entry> Strings;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the label; without it, it
// would dump the raw bytes of the struct.
void PrintTo(const Binary& binary, std::ostream* out) { *out << binary.Label; }

// Labels become part of the test names, so they must be unique and hold only letters, digits and
// underscores. The empty wide literal before VELK32_VERSION_TEXT joins with it to make one wide
// literal.
const Binary kBinaries[] = {
    {"VELK32_dll",
     L"VELK32.dll",
     VFT_DLL,
     0x0411,
     L"041104b0",
     false,
     {
         {L"FileVersion", L"" VELK32_VERSION_TEXT},
         {L"ProductVersion", L"" VELK32_VERSION_TEXT},
         {L"InternalName", L"VELK32"},
         {L"OriginalFilename", L"VELK32.DLL"},
         {L"ProductName", L"VELK32.DLL"},
         {L"Comments", L"環境情報を調査するためのDLL"},
         {L"FileDescription", L"VELK for Win32j 環境情報表示DLL"},
     }},
    {"VELKBAT_exe",
     L"VELKBAT.exe",
     VFT_APP,
     0x0411,
     L"041104b0",
     false,
     {
         {L"FileVersion", L"" VELK32_VERSION_TEXT},
         {L"ProductVersion", L"" VELK32_VERSION_TEXT},
         {L"InternalName", L"VELKBAT"},
         {L"OriginalFilename", L"VELKBAT.EXE"},
         {L"ProductName", L"VELK32.DLL"},
         {L"Comments", L"VELK32.DLLの環境情報をコンソールに表示するプログラム"},
         {L"FileDescription", L"VELK for Win32j 環境情報表示プログラム"},
     }},
    {"VELKVIEW_exe",
     L"VELKVIEW.exe",
     VFT_APP,
     0x0411,
     L"041104b0",
     true,
     {
         {L"FileVersion", L"" VELK32_VERSION_TEXT},
         {L"ProductVersion", L"" VELK32_VERSION_TEXT},
         {L"InternalName", L"VELKVIEW"},
         {L"OriginalFilename", L"VELKVIEW.EXE"},
         {L"ProductName", L"VELK32.DLL"},
         {L"Comments", L"VELK32.DLLの環境情報をウィンドウに表示するプログラム"},
         {L"FileDescription", L"VELK for Win32j 環境情報表示ウィンドウ"},
     }},
    {"VELKVIEW_exe_English",
     L"VELKVIEW.exe",
     VFT_APP,
     0x0409,
     L"040904b0",
     true,
     {
         {L"FileVersion", L"" VELK32_VERSION_TEXT},
         {L"ProductVersion", L"" VELK32_VERSION_TEXT},
         {L"InternalName", L"VELKVIEW"},
         {L"OriginalFilename", L"VELKVIEW.EXE"},
         {L"ProductName", L"VELK32.DLL"},
         {L"Comments", L"Shows the environment report of VELK32.DLL in a window"},
         {L"FileDescription", L"VELK for Win32j environment report window"},
     }},
};

// The binaries sit beside the test program.
std::wstring PathBesideProgram(const wchar_t* file) {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring s(path, length);
    // Adding 1 keeps the separator, so "C:\t\a.exe" gives "C:\t\" before the file name.
    return s.substr(0, s.find_last_of(L"\\/") + 1) + file;
}

class VersionResource : public testing::TestWithParam<Binary> {
protected:
    // Fills data before each test body. A fatal failure here makes GoogleTest skip the body, so
    // the tests can rely on a loaded resource.
    void SetUp() override {
        const std::wstring path = PathBesideProgram(GetParam().File);
        DWORD handle = 0;
        const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
        ASSERT_GT(size, 0u);
        data.resize(size);
        ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, data.data()));
        if (!GetParam().OnePerLanguage) return;
        // GetFileVersionInfo takes the resource of the user's language; each
        // is read as that language's user sees it.
        HMODULE image = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(image, nullptr);
        HRSRC found = FindResourceExW(image, MAKEINTRESOURCEW(16), MAKEINTRESOURCEW(1), GetParam().Language);
        ASSERT_NE(found, nullptr) << "a version resource in language " << GetParam().Language;
        const DWORD length = SizeofResource(image, found);
        const void* bytes = LockResource(LoadResource(image, found));
        ASSERT_NE(bytes, nullptr);
        // The bytes lie inside the mapped image, so they are copied before FreeLibrary unmaps it.
        // The resize afterwards keeps them all: with size 1000, a length of 900 grows to 1000 and
        // a length of 1200 to 2400.
        data.assign(static_cast<const unsigned char*>(bytes),
                    static_cast<const unsigned char*>(bytes) + length);
        // Room for what VerQueryValue may convert, as GetFileVersionInfo gives.
        data.resize(size > length ? size : length * 2);
        FreeLibrary(image);
    }

    // Looks up a path such as \StringFileInfo\041104b0\FileVersion. A missing or zero-length value
    // comes back as the marker "<absent>", which makes a comparison fail with a readable message.
    std::wstring String(const wchar_t* name) {
        std::wstring query = std::wstring(L"\\StringFileInfo\\") + GetParam().Block + L"\\" + name;
        void* value = nullptr;
        UINT length = 0;
        if (!VerQueryValueW(data.data(), query.c_str(), &value, &length) || length == 0) return L"<absent>";
        return static_cast<const wchar_t*>(value);
    }

    // VerQueryValueW hands out pointers into this buffer, so it must not be resized while a test
    // still uses one.
    std::vector<unsigned char> data;
};

TEST_P(VersionResource, FixedVersionIsTheProjects) {
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(fixed->dwFileVersionMS, VELK32_VERSION_MS);
    EXPECT_EQ(fixed->dwFileVersionLS, VELK32_VERSION_LS);
    EXPECT_EQ(fixed->dwProductVersionMS, VELK32_VERSION_MS);
    EXPECT_EQ(fixed->dwProductVersionLS, VELK32_VERSION_LS);
    EXPECT_EQ(fixed->dwFileType, GetParam().FileType);
    // The cast makes both sides unsigned, which avoids a signed/unsigned comparison warning.
    EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS__WINDOWS32));
}

TEST_P(VersionResource, TranslationIsItsLanguageInUnicode) {
    WORD* translation = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&translation), &length));
    // The length is in bytes, and one translation is two WORDs, language and then code page. This
    // stops the test before it reads past a shorter value. Further translations would pass
    // unnoticed, as only the first is compared.
    ASSERT_GE(length, 4u);
    EXPECT_EQ(translation[0], GetParam().Language);
    EXPECT_EQ(translation[1], 0x04b0);
}

TEST_P(VersionResource, StringsReadBack) {
    for (const auto& row : GetParam().Strings) {
        // Adds the string's name to a failure message; the loop goes on after a mismatch, so one
        // run reports every wrong string.
        SCOPED_TRACE(testing::Message() << row.Name);
        EXPECT_EQ(String(row.Name), row.Value);
    }
    // These two need only be present and not empty; their text is not compared.
    EXPECT_NE(String(L"CompanyName"), L"<absent>");
    EXPECT_NE(String(L"LegalCopyright"), L"<absent>");
}

INSTANTIATE_TEST_SUITE_P(Binaries, VersionResource, testing::ValuesIn(kBinaries),
                         [](const testing::TestParamInfo<Binary>& info) {
                             // Gives names such as
                             // Binaries/VersionResource.StringsReadBack/VELK32_dll in place of a
                             // running index.
                             return std::string(info.param.Label);
                         });

// The report names the version that Explorer shows for the library: major,
// minor with two digits, build with two digits ("4.00.02" for 4.0.0.2).
TEST(ReportFirstLine, NamesTheLibrarysVersionResource) {
    const std::wstring path = PathBesideProgram(L"VELK32.dll");
    DWORD handle = 0;
    // A failed size query returns 0 and leaves the vector empty, which the next assertion catches.
    std::vector<unsigned char> data(GetFileVersionInfoSizeW(path.c_str(), &handle));
    ASSERT_FALSE(data.empty());
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(data.size()), data.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    char expected[64];
    std::snprintf(expected, sizeof expected, "VELK32.DLL ver.%u.%02u.%02u\r\n",
                  static_cast<unsigned>(HIWORD(fixed->dwFileVersionMS)),
                  static_cast<unsigned>(LOWORD(fixed->dwFileVersionMS)),
                  static_cast<unsigned>(LOWORD(fixed->dwFileVersionLS)));

    HGLOBAL report = velk32_GetEnvironment();
    ASSERT_NE(report, nullptr);
    // The text is copied into a std::string here because the block is unlocked and freed right
    // after; the caller has to free it.
    const std::string text = static_cast<const char*>(GlobalLock(report));
    GlobalUnlock(report);
    GlobalFree(report);
    // A report shorter than the expected line gives a shorter substring and a plain mismatch, not
    // an exception.
    EXPECT_EQ(text.substr(0, std::strlen(expected)), expected);
}

}  // namespace
