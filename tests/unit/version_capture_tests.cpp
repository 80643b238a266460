// The start-up capture and the version exports. The test program links the
// library's core, so the capture runs here when a test calls it, in this
// process under Wine, as the load notification runs it in a program's.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/counting_heap.h"
#include "support/warning_recorder.h"
#include "text/memory.h"
#include "velk32.h"
#include "winenv/version_capture.h"

namespace velk {
namespace {

using test::CountingHeap;
using test::WarningRecorder;

// Builds a record as GetVersionExA would fill it in. The service pack text stays empty because the
// record starts zeroed.
OSVERSIONINFOA Delivered(DWORD platform, DWORD major, DWORD minor, DWORD build) {
    OSVERSIONINFOA info = {};
    info.dwOSVersionInfoSize = sizeof info;
    info.dwPlatformId = platform;
    info.dwMajorVersion = major;
    info.dwMinorVersion = minor;
    info.dwBuildNumber = build;
    return info;
}

TEST(AdoptVersionRecord, MovesVersionBytesAndKeepsTheBareBuild) {
    static const struct {
        const char* Label;
        OSVERSIONINFOA Delivered;
        DWORD Major, Minor, Build;
        std::uint16_t WinVer;
        std::uint8_t XpCompatMode;
    } cases[] = {
        {"98: 4.10 in the build's high bytes", Delivered(1, 0, 0, 0x040A07CE), 4, 10, 1998, 410, 0},
        {"95 as Windows 95 reports it", Delivered(1, 4, 0, 0x040003B6), 4, 0, 950, 400, 0},
        {"Me", Delivered(1, 4, 90, 0x045A0BB8), 4, 90, 3000, 490, 0},
        {"the build's bytes win over the numbers delivered", Delivered(1, 5, 1, 0x040A08AE), 4, 10, 2222, 410,
         0},
        {"95 reported without version bytes: XP's compatibility mode", Delivered(1, 4, 0, 950), 4, 0, 950,
         400, 1},
        {"Win32s follows the non-NT rule", Delivered(0, 3, 10, 0x030A0000 | 153), 3, 10, 153, 310, 0},
        {"NT keeps its numbers", Delivered(2, 5, 1, 2600), 5, 1, 2600, 501, 0},
        {"NT clears the build's high bits but keeps its numbers", Delivered(2, 5, 0, 0x12340893), 5, 0, 2195,
         500, 0},
        {"NT 10.0", Delivered(2, 10, 0, 18362), 10, 0, 18362, 1000, 0},
        {"a version beyond the code: WinVer 0", Delivered(2, 700, 1, 1), 700, 1, 1, 0, 0},
        {"a failed query: the zero record", Delivered(0, 0, 0, 0), 0, 0, 0, 0, 1},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Label);
        OsVersionCacheData cache = {};
        cache.XpCompatMode = 7;  // whatever was there before
        AdoptVersionRecord(row.Delivered, cache);
        EXPECT_EQ(cache.VersionInfo.dwPlatformId, row.Delivered.dwPlatformId);
        EXPECT_EQ(cache.VersionInfo.dwMajorVersion, row.Major);
        EXPECT_EQ(cache.VersionInfo.dwMinorVersion, row.Minor);
        EXPECT_EQ(cache.VersionInfo.dwBuildNumber, row.Build);
        EXPECT_EQ(cache.WinVer, row.WinVer);
        EXPECT_EQ(cache.XpCompatMode, row.XpCompatMode);
    }
}

// major * 100 + minor only where that is one version and no other.
TEST(VersionCode, CodesEveryVersionThatFitsAndNoOther) {
    static const struct {
        DWORD Major, Minor;
        std::uint16_t Code;
    } cases[] = {
        {4, 0, 400},         // Windows 95 and NT 4.0
        {5, 81, 581},        // a common controls library
        {9, 99, 999},        // the largest minor
        {10, 0, 1000},       // Windows 10
        {0, 99, 99},         // the smallest major
        {0, 0, 0},           // no version
        {655, 35, 65535},    // the largest code
        {655, 36, 0},        // one more would wrap to 0
        {656, 0, 0},         // a major above 655
        {700, 99, 0},        // would wrap to 4563
        {6, 100, 0},         // a minor of 100 or more
        {6, 250, 0},         // would read as 8.50
        {0xFFFFFFFF, 0, 0},  // the largest major
        {0, 0xFFFFFFFF, 0},  // the largest minor
        {0x028F5C29, 0, 0},  // major * 100 wraps round to 4
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::to_string(row.Major) + "." + std::to_string(row.Minor));
        EXPECT_EQ(VersionCode(row.Major, row.Minor), row.Code);
    }
}

TEST(AdoptVersionRecord, KeepsTheServicePackTextEndedInsideItsField) {
    OSVERSIONINFOA delivered = Delivered(2, 5, 1, 2600);
    std::strcpy(delivered.szCSDVersion, "Service Pack 3");
    OsVersionCacheData cache = {};
    AdoptVersionRecord(delivered, cache);
    EXPECT_STREQ(cache.VersionInfo.szCSDVersion, "Service Pack 3");

    // Fills the whole field and leaves no zero byte in it. The adopted copy has to give up its
    // last character for the terminator, otherwise strlen would run past the field.
    std::memset(delivered.szCSDVersion, 'S', sizeof delivered.szCSDVersion);
    AdoptVersionRecord(delivered, cache);
    EXPECT_EQ(std::strlen(cache.VersionInfo.szCSDVersion), sizeof delivered.szCSDVersion - 1);
}

// The Unicode service pack text in the report's code page, cut to the field:
// a character that code page 932 lacks becomes what the conversion makes of
// it, and the field ends inside itself however long the text.
TEST(TakeServicePackText, ConvertsToTheReportCodePageWithinTheField) {
    char field[128];
    EXPECT_TRUE(TakeServicePackText(L"Service Pack 6a", field));
    EXPECT_STREQ(field, "Service Pack 6a");
    EXPECT_TRUE(TakeServicePackText(L"Service Pack 1 \u20AC", field));
    EXPECT_STREQ(field, "Service Pack 1 ?");
    EXPECT_TRUE(TakeServicePackText(L"\u30B5\u30FC\u30D3\u30B9 \u30D1\u30C3\u30AF 3", field));
    EXPECT_STREQ(field, "\x83\x54\x81\x5B\x83\x72\x83\x58 \x83\x70\x83\x62\x83\x4E 3");
    std::wstring longText(127, L'\u3042');
    EXPECT_TRUE(TakeServicePackText(longText.c_str(), field));
    EXPECT_EQ(std::strlen(field), 127u);
}

// Sets the cache for one test and puts back what the process had.
class CacheTest : public testing::Test {
protected:
    // Initialised when the fixture is constructed, so it holds the process's values before SetUp
    // or the test body changes them. The copy is shallow: it keeps the IeVersionText pointer, not
    // the text behind it.
    OsVersionCacheData saved = OsVersionCache;
    void TearDown() override { OsVersionCache = saved; }
};

TEST_F(CacheTest, NumberExportsAnswerFromTheCache) {
    OsVersionCache.WinVer = 490;
    OsVersionCache.VersionInfo.dwPlatformId = 0x00070001;  // only the low 16 bits count
    OsVersionCache.ComCtl32Ver = 472;
    EXPECT_EQ(velk32_WinVer(), 490);
    EXPECT_EQ(velk32_GetPlatform(), 1);
    EXPECT_EQ(velk32_GetComCtl32Ver(), 472);
}

// The code is the leading decimal number of the captured text, or 0: never
// a byte's distance from the digit 0, as a first-digit reading would give.
TEST_F(CacheTest, InternetExplorerCodeIsTheLeadingNumberOfTheVersionText) {
    static const struct {
        const char* Text;
        short Code;
    } cases[] = {
        {"6.0.2800.1106", 6},
        {"5.50.4807.2300", 5},
        {"9.11.9600.18376", 9},
        {"10.0.9200.16384", 10},
        {"11.0.9600.18376", 11},
        {"11", 11},          // the number alone
        {"011.0", 11},       // leading zeros
        {"32767.1", 32767},  // the largest code
        {"32768.1", 0},      // too large for the code: no version
        {"4294967307", 0},   // nor when it would wrap round to 11
        {"", 0},
        {"abc", 0},
        {" 11.0", 0},         // a blank before the digits
        {"\x07", 0},          // the first byte of the number 7 stored as "Version"
        {"\xA0\x31\x31", 0},  // a byte above 0x7F, then "11"
        {".5", 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Text);
        char text[16];
        std::strcpy(text, row.Text);
        OsVersionCache.IeVersionText = text;
        EXPECT_EQ(velk32_GetIEVer(), row.Code);
        EXPECT_EQ(IeMajorVersion(text), row.Code);
        const IeVersion found = FindIeVersion();
        EXPECT_EQ(found.Text, text);
        EXPECT_EQ(found.Code, row.Code);
    }
}

// The tests' own COMCTL32.DLL, built in a folder of its own beside bin/, so
// that no search finds it.
std::string PlantedFolder() {
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string s(path, length);
    return s.substr(0, s.find_last_of('\\') + 1) + "..\\fixtures\\planted\\";
}
std::string PlantedLibrary() { return PlantedFolder() + "COMCTL32.DLL"; }
void RemoveMarker() { DeleteFileA((PlantedFolder() + "planted_comctl32.marker").c_str()); }

// A full path, so that loading the library doesn't depend on the search order or on a module of
// the same name.
std::string SystemLibrary(const char* name) {
    char path[MAX_PATH];
    const UINT length = GetSystemDirectoryA(path, MAX_PATH);
    return std::string(path, length) + "\\" + name;
}

// Makes the planted library's DllGetVersion fail while an object of this class lives. The
// environment belongs to the process, so a DLL loaded into it sees the variable. Setting it to
// nullptr in the destructor deletes it, which keeps the failure from reaching later rows.
class PlantedFailureMode {
public:
    PlantedFailureMode() { SetEnvironmentVariableA("VELK32_PLANTED_FAILS", "1"); }
    ~PlantedFailureMode() { SetEnvironmentVariableA("VELK32_PLANTED_FAILS", nullptr); }
};

TEST(GetDllVersion, LoadsWhatItIsNamedAsksAndReleases) {
    const std::string planted = PlantedLibrary();
    const struct {
        const char* Label;
        std::string Name;
        bool Fails;
        WORD Version;
        const char* Answers = nullptr;  // the planted library's version, else 9.99
    } cases[] = {
        {"a library that answers 9.99", planted, false, 999, nullptr},
        {"the largest version the code holds", planted, false, 65535, "655.35"},
        {"a minor of 100 or more: no code", planted, false, 0, "6.250"},
        {"a major above 655: no code", planted, false, 0, "700.99"},
        {"a DllGetVersion that fails", planted, true, 0},
        {"a library without DllGetVersion", SystemLibrary("kernel32.dll"), false, 0},
        {"a file that does not exist", SystemLibrary("no such library.dll"), false, 0},
        {"a bare name that nothing matches", "velk32 no such library.dll", false, 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Label);
        SetEnvironmentVariableA("VELK32_PLANTED_VERSION", row.Answers);
        if (row.Fails) {
            PlantedFailureMode fails;
            EXPECT_EQ(velk32_GetDllVersion(row.Name.c_str()), row.Version);
        } else {
            EXPECT_EQ(velk32_GetDllVersion(row.Name.c_str()), row.Version);
        }
        EXPECT_EQ(GetModuleHandleA(planted.c_str()), nullptr) << "still loaded";
    }
    SetEnvironmentVariableA("VELK32_PLANTED_VERSION", nullptr);
    EXPECT_EQ(velk32_GetDllVersion(nullptr), 0);
    RemoveMarker();
}

// The version resource's file version, major * 100 + minor; 0 where a file
// has none or is not there.
TEST(FileVersionOf, ReadsTheFixedVersionOfTheFile) {
    char self[MAX_PATH];
    ASSERT_NE(GetModuleFileNameA(nullptr, self, MAX_PATH), 0u);
    EXPECT_EQ(FileVersionOf(PlantedLibrary().c_str()), 470);
    EXPECT_EQ(FileVersionOf(self), 0) << "a test program has no version resource";
    EXPECT_EQ(FileVersionOf(SystemLibrary("no such library.dll").c_str()), 0);
    EXPECT_EQ(GetModuleHandleA(PlantedLibrary().c_str()), nullptr) << "reading the file loads nothing to run";
    RemoveMarker();
}

// The capture runs against this process's Windows and registry.
class CaptureTest : public CacheTest {
protected:
    // Runs after the fixture has saved the cache. Starting from zero shows that what a test reads
    // came from the capture, and keeps ReleaseVersions away from a text the process already had.
    void SetUp() override { OsVersionCache = {}; }
    void TearDown() override {
        // Must come before the base class puts the saved cache back. In the other order the
        // pointer to the captured text would be lost, and the release would hit the process's own
        // text.
        ReleaseVersions();
        CacheTest::TearDown();
    }
};

std::string RegistryText(const char* subKey, const char* value) {
    char text[256];
    DWORD size = sizeof text;
    // RRF_RT_REG_SZ accepts string values only, and RegGetValueA ends the text with a zero byte. A
    // missing value, another type or a text over 256 bytes all return "<absent>".
    if (RegGetValueA(HKEY_LOCAL_MACHINE, subKey, value, RRF_RT_REG_SZ, nullptr, text, &size) !=
        ERROR_SUCCESS) {
        return "<absent>";
    }
    return text;
}

TEST_F(CaptureTest, FillsTheCacheFromThisSystem) {
    WarningRecorder warnings;
    CountingHeap heap;
    CaptureVersions();

    OSVERSIONINFOA delivered = {};
    delivered.dwOSVersionInfoSize = sizeof delivered;
    ASSERT_TRUE(GetVersionExA(&delivered));
    EXPECT_EQ(OsVersionCache.VersionInfo.dwOSVersionInfoSize, 148u);
    EXPECT_EQ(OsVersionCache.VersionInfo.dwPlatformId, delivered.dwPlatformId);
    EXPECT_EQ(OsVersionCache.VersionInfo.dwBuildNumber, delivered.dwBuildNumber & 0xFFFF);
    EXPECT_STREQ(OsVersionCache.VersionInfo.szCSDVersion, delivered.szCSDVersion);

    // The system directory's common controls, and none left loaded.
    EXPECT_EQ(OsVersionCache.ComCtl32Ver, velk32_GetDllVersion(SystemLibrary("COMCTL32.DLL").c_str()));
    EXPECT_NE(OsVersionCache.ComCtl32Ver, 0);
    EXPECT_EQ(GetModuleHandleA("COMCTL32.DLL"), nullptr);

    // Wine's registry is Internet Explorer 11's: "svcVersion" beside a
    // "Version" of 9.11.
    ASSERT_NE(OsVersionCache.IeVersionText, nullptr);
    const std::string serviceVersion = RegistryText("Software\\Microsoft\\Internet Explorer", "svcVersion");
    ASSERT_NE(serviceVersion, "<absent>");
    EXPECT_EQ(OsVersionCache.IeVersionText, serviceVersion);
    EXPECT_EQ(serviceVersion.substr(0, 3), "11.");
    EXPECT_EQ(velk32_GetIEVer(), 11);
    EXPECT_EQ(heap.Outstanding(), 1);  // the cache's one text
    ReleaseVersions();
    EXPECT_EQ(OsVersionCache.IeVersionText, nullptr);
    EXPECT_EQ(heap.Outstanding(), 0);
    ReleaseVersions();  // twice is harmless
    EXPECT_TRUE(warnings.Texts().empty());
}

TEST_F(CaptureTest, AsksTheCommonControlsThatTheProcessHasLoaded) {
    const std::string planted = PlantedLibrary();
    HMODULE loaded = LoadLibraryA(planted.c_str());
    ASSERT_NE(loaded, nullptr);
    CaptureVersions();
    EXPECT_EQ(OsVersionCache.ComCtl32Ver, 999);
    {
        // Without an answer of DllGetVersion, the same module's file tells
        // its version: 4.70, not the 4.00 taken where nothing tells one.
        PlantedFailureMode fails;
        ReleaseVersions();
        CaptureVersions();
        EXPECT_EQ(OsVersionCache.ComCtl32Ver, 470);
    }
    // The capture took no reference of its own and released none of ours.
    EXPECT_EQ(GetModuleHandleA(planted.c_str()), loaded);
    FreeLibrary(loaded);
    EXPECT_EQ(GetModuleHandleA(planted.c_str()), nullptr);
    RemoveMarker();
}

// The warnings guard the wrapper against misuse; no path of the library's
// own misuses it.
TEST_F(CaptureTest, NoPathOfTheLibraryShowsAWarning) {
    WarningRecorder warnings;
    CaptureVersions();
    velk32_GetIEVer();
    // Held aside because the cache has the only pointer to this block. It goes back before the
    // test ends, so that TearDown can release it.
    char* captured = OsVersionCache.IeVersionText;
    OsVersionCache.IeVersionText = nullptr;  // the older values' paths too
    velk32_GetIEVer();
    GlobalFree(velk32_GetEnvironment());
    OsVersionCache.IeVersionText = captured;
    GlobalFree(velk32_GetEnvironment());
    EXPECT_TRUE(warnings.Texts().empty());
}

TEST_F(CaptureTest, AShortHeapLeavesNoVersionText) {
    CountingHeap heap;
    // Makes every allocation fail from the first on. The text needs the heap and stays null, while
    // the version numbers are stored in the cache itself and must still arrive.
    heap.FailFrom(1);
    CaptureVersions();
    EXPECT_EQ(OsVersionCache.IeVersionText, nullptr);
    EXPECT_NE(OsVersionCache.WinVer, 0);
}

// Only the "svcVersion" read goes short, the heap's first request of the
// capture: "Version", which the heap could hold, would name Internet
// Explorer 9 on this system of 11, so nothing is captured at all.
TEST_F(CaptureTest, AServiceVersionThatMemoryCannotHoldIsNotReplacedByVersion) {
    CountingHeap heap;
    heap.FailOnly(1);
    CaptureVersions();
    EXPECT_EQ(OsVersionCache.IeVersionText, nullptr);
    EXPECT_EQ(heap.Outstanding(), 0);
}

// Without a captured text the older values answer the line and the code
// alike. This prefix keeps "Build" 99600, which the build table does not
// list, and no "IVer": the versions 1.0 to 3.0x, major version 1.
TEST_F(CaptureTest, WithoutACapturedTextTheOlderValuesAnswerLineAndCode) {
    WarningRecorder warnings;
    CountingHeap heap;
    const IeVersion found = FindIeVersion();
    ASSERT_NE(found.Text, nullptr);
    EXPECT_STREQ(found.Text, "1.0/2.0/3.0x");
    EXPECT_EQ(found.Code, 1);
    EXPECT_EQ(velk32_GetIEVer(), 1);
    EXPECT_EQ(heap.Outstanding(), 0);
    EXPECT_TRUE(warnings.Texts().empty());
}

}  // namespace
}  // namespace velk
