// Reads VELK32.dll's version resource back the way Explorer does.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

// Finds the DLL in the test executable's own folder; SetUp then reads its whole version block into
// a buffer before each test, and the tests query that buffer through VerQueryValueW. Cutting after
// the last separator keeps the separator, and with none found npos + 1 wraps to 0, leaving the
// bare file name.
std::wstring LibraryPath() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring s(path, length);
    return s.substr(0, s.find_last_of(L"\\/") + 1) + L"VELK32.dll";
}

class VersionResource : public testing::Test {
protected:
    void SetUp() override {
        const std::wstring path = LibraryPath();
        DWORD handle = 0;
        const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
        // A size of 0 means the query failed; a fatal failure in SetUp keeps the test body from
        // running on an empty buffer.
        ASSERT_GT(size, 0u);
        data.resize(size);
        ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, data.data()));
    }

    std::wstring String(const wchar_t* name) {
        // 0411 is the language and 04b0 the code page in hex, the pair the translation test
        // expects.
        std::wstring query = std::wstring(L"\\StringFileInfo\\041104b0\\") + name;
        void* value = nullptr;
        UINT length = 0;
        // A missing string and one of length 0 both come back as <absent>.
        if (!VerQueryValueW(data.data(), query.c_str(), &value, &length) || length == 0) return L"<absent>";
        return static_cast<const wchar_t*>(value);
    }

    std::vector<unsigned char> data;
};

TEST_F(VersionResource, FixedVersionIs4_0_0_2) {
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    // Each DWORD packs two parts, high word first: 0x00040000 is 4 and 0, 0x00000002 is 0 and 2,
    // together 4.0.0.2.
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00040000u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00000002u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00040000u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0x00000002u);
}

TEST_F(VersionResource, TranslationIsJapaneseUnicode) {
    WORD* translation = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation",
                               reinterpret_cast<void**>(&translation), &length));
    // The length counts bytes, so 4 covers one language and code page pair.
    ASSERT_GE(length, 4u);
    EXPECT_EQ(translation[0], 0x0411);
    EXPECT_EQ(translation[1], 0x04b0);
}

TEST_F(VersionResource, StringsReadBack) {
    static const struct {
        const wchar_t* Name;
        const wchar_t* Value;
    } cases[] = {
        {L"FileVersion", L"4, 0, 0, 2"},
        {L"ProductVersion", L"4, 0, 0, 2"},
        {L"InternalName", L"VELK32"},
        {L"OriginalFilename", L"VELK32.DLL"},
        {L"ProductName", L"VELK32.DLL"},
        {L"Comments", L"環境情報を調査するためのDLL"},
        {L"FileDescription", L"VELK for Win32j 環境情報表示DLL"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(testing::Message() << row.Name);
        EXPECT_EQ(String(row.Name), row.Value);
    }
    EXPECT_NE(String(L"CompanyName"), L"<absent>");
}

}  // namespace
