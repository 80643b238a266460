#include "winenv/version_capture.h"

#include <cstring>

#include "text/memory.h"
#include "velk32.h"
#include "winenv/optional_functions.h"
#include "winenv/registry_key.h"

namespace velk {

OsVersionCacheData OsVersionCache;

namespace {

constexpr DWORD VersionInfoSize = 148;      // OSVERSIONINFOA
constexpr DWORD WideVersionInfoSize = 276;  // OSVERSIONINFOW
constexpr std::uint16_t ComCtl32Fallback = 400;
const char ComCtl32Name[] = "COMCTL32.DLL";

// DLLVERSIONINFO as shell libraries fill it.
struct DllVersionInfo {
    DWORD cbSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformID;
};
using DllGetVersionEntry = HRESULT(CALLBACK*)(DllVersionInfo*);

// Internet Explorer 10 and later leave "Version" at 9.x, where installers
// written for 9 expect it, and keep their own version in "svcVersion".
const char ServiceVersionName[] = "svcVersion";
const char VersionName[] = "Version";

// "svcVersion" where the key holds one that says something, else "Version".
// When memory runs short for a "svcVersion" that is there, nothing is
// captured: "Version" would name an older Internet Explorer than the one
// installed.
char* ReadIeVersionText() {
    RegistryKey key;
    if (!key.RegOpen(HKEY_LOCAL_MACHINE, InternetExplorerKey, false)) return nullptr;
    char* text = nullptr;
    if (key.ValueExist(ServiceVersionName) > 0) {
        text = key.RegReadStringAlloc(nullptr, ServiceVersionName);
        if (text != nullptr && text[0] == '\0') {
            FreeMemory(text);
            text = key.RegReadStringAlloc(nullptr, VersionName);
        }
    } else {
        text = key.RegReadStringAlloc(nullptr, VersionName);
    }
    key.RegClose();
    return text;
}

// Where the library reads texts in Unicode, the service pack text too: the
// ANSI one is in the system's code page, not the report's. The ANSI text
// stays where the Unicode call is missing or fails (the 95 line's stub).
void ReadServicePackInUnicode(OSVERSIONINFOA& info) {
    const OptionalFunctionTable& optional = OptionalFunctions();
    if (!optional.TextsInUnicode || optional.GetVersionExW == nullptr) return;
    OSVERSIONINFOW wide = {};
    wide.dwOSVersionInfoSize = WideVersionInfoSize;
    if (!optional.GetVersionExW(&wide)) return;
    wide.szCSDVersion[sizeof wide.szCSDVersion / sizeof wide.szCSDVersion[0] - 1] = L'\0';
    TakeServicePackText(wide.szCSDVersion, info.szCSDVersion);
}

// The code's range: a number beyond it is no version of anything.
constexpr long MostIeVersion = 0x7FFF;

}  // namespace

std::int16_t IeMajorVersion(const char* versionText) {
    long major = 0;
    const char* digit = versionText;
    for (; *digit >= '0' && *digit <= '9'; ++digit) {
        major = major * 10 + (*digit - '0');
        if (major > MostIeVersion) return 0;
    }
    return digit == versionText ? 0 : static_cast<std::int16_t>(major);
}

std::uint16_t VersionCode(DWORD major, DWORD minor) {
    constexpr DWORD MostMajor = 655, MostMinor = 99, MostCode = 0xFFFF;
    if (major > MostMajor || minor > MostMinor || major * 100 + minor > MostCode) return 0;
    return static_cast<std::uint16_t>(major * 100 + minor);
}

IeVersion FindIeVersion() {
    // Internet Explorer 4 and later keep a version text, which begins with
    // the major version.
    const char* text = OsVersionCache.IeVersionText;
    if (text != nullptr) return {text, IeMajorVersion(text)};
    return ReadOldIeVersion(HKEY_LOCAL_MACHINE, InternetExplorerKey);
}

void AdoptVersionRecord(const OSVERSIONINFOA& delivered, OsVersionCacheData& cache) {
    OSVERSIONINFOA& info = cache.VersionInfo;
    info = delivered;
    // The service pack text is shown as it is; it must end inside its field.
    info.szCSDVersion[sizeof info.szCSDVersion - 1] = '\0';

    cache.XpCompatMode = 0;
    if (info.dwPlatformId != VER_PLATFORM_WIN32_NT) {
        // Windows 95, 98 and Me repeat their version in the build number's
        // high bytes; a 95 that leaves them 0 is running in the
        // compatibility mode of Windows XP.
        const DWORD versionBytes = info.dwBuildNumber >> 16;
        if (versionBytes != 0) {
            info.dwMajorVersion = versionBytes >> 8;
            info.dwMinorVersion = versionBytes & 0xFF;
        } else {
            cache.XpCompatMode = 1;
        }
    }
    cache.WinVer = VersionCode(info.dwMajorVersion, info.dwMinorVersion);
    info.dwBuildNumber &= 0xFFFF;
}

bool TakeServicePackText(const WCHAR* wide, char (&field)[128]) {
    // Two bytes a character at most: the 127 characters of the field fit.
    char converted[2 * sizeof field];
    if (::WideCharToMultiByte(VELK32_CODE_PAGE, 0, wide, -1, converted, sizeof converted, nullptr, nullptr) ==
        0)
        return false;
    // A pair cut at the end is left to the outside-text guard, which makes
    // a lone lead byte a '?'.
    std::size_t length = 0;
    for (; length + 1 < sizeof field && converted[length] != '\0'; ++length)
        field[length] = converted[length];
    field[length] = '\0';
    return true;
}

std::uint16_t AskDllVersion(HMODULE module) {
    // Through a function type without arguments, which converts to any other.
    const auto entry = reinterpret_cast<DllGetVersionEntry>(
        reinterpret_cast<void (*)()>(GetProcAddress(module, "DllGetVersion")));
    if (entry == nullptr) return 0;
    DllVersionInfo info = {};
    info.cbSize = sizeof info;
    if (FAILED(entry(&info))) return 0;
    return VersionCode(info.dwMajorVersion, info.dwMinorVersion);
}

std::uint16_t FileVersionOf(const char* path) {
    DWORD handle = 0;
    const DWORD size = ::GetFileVersionInfoSizeA(path, &handle);
    if (size == 0) return 0;
    void* block = AllocMemory(size);
    if (block == nullptr) return 0;
    std::uint16_t version = 0;
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    char root[] = "\\";
    if (::GetFileVersionInfoA(path, handle, size, block) &&
        ::VerQueryValueA(block, root, reinterpret_cast<void**>(&fixed), &length) && fixed != nullptr &&
        length >= sizeof *fixed && fixed->dwSignature == VS_FFI_SIGNATURE) {
        const DWORD major = HIWORD(fixed->dwFileVersionMS);
        const DWORD minor = LOWORD(fixed->dwFileVersionMS);
        // A file that says 0 or more than the code holds tells nothing.
        if (major > 0) version = VersionCode(major, minor);
    }
    FreeMemory(block);
    return version;
}

std::uint16_t FindComCtl32Version() {
    // A bare name would be searched for, the program's own folder first, and
    // whatever file is found there would run inside this process. So: the
    // module that the process has loaded already (it chose that one), else
    // the system directory's, named by its full path. Where DllGetVersion
    // tells nothing (the 4.00 of 95 and NT 4.0, the 4.70 of Internet
    // Explorer 3), the file's version resource of the same module. This runs
    // at load, where the loader lock is held anyway and no lock of ours is.
    char path[MAX_PATH];
    HMODULE loaded = GetModuleHandleA(ComCtl32Name);
    if (loaded != nullptr) {
        const std::uint16_t version = AskDllVersion(loaded);
        if (version != 0) return version;
        const DWORD length = GetModuleFileNameA(loaded, path, MAX_PATH);
        return length != 0 && length < MAX_PATH ? FileVersionOf(path) : 0;
    }

    const UINT length = GetSystemDirectoryA(path, MAX_PATH);
    if (length == 0 || length + 1 + sizeof ComCtl32Name > MAX_PATH) return 0;
    path[length] = '\\';
    std::memcpy(path + length + 1, ComCtl32Name, sizeof ComCtl32Name);
    const std::uint16_t version = velk32_GetDllVersion(path);
    return version != 0 ? version : FileVersionOf(path);
}

void CaptureVersions() {
    OSVERSIONINFOA delivered = OsVersionCache.VersionInfo;
    delivered.dwOSVersionInfoSize = VersionInfoSize;
    GetVersionExA(&delivered);
    AdoptVersionRecord(delivered, OsVersionCache);
    ReadServicePackInUnicode(OsVersionCache.VersionInfo);

    const std::uint16_t comCtl32 = FindComCtl32Version();
    OsVersionCache.ComCtl32Ver = comCtl32 != 0 ? comCtl32 : ComCtl32Fallback;
    OsVersionCache.IeVersionText = ReadIeVersionText();
}

void ReleaseVersions() {
    FreeMemory(OsVersionCache.IeVersionText);
    OsVersionCache.IeVersionText = nullptr;
}

}  // namespace velk

extern "C" WORD __cdecl velk32_WinVer(void) { return velk::OsVersionCache.WinVer; }

extern "C" WORD __cdecl velk32_GetPlatform(void) {
    return static_cast<WORD>(velk::OsVersionCache.VersionInfo.dwPlatformId);
}

extern "C" WORD __cdecl velk32_GetComCtl32Ver(void) { return velk::OsVersionCache.ComCtl32Ver; }

extern "C" SHORT __cdecl velk32_GetIEVer(void) { return velk::FindIeVersion().Code; }

extern "C" WORD __cdecl velk32_GetDllVersion(const char* dllName) {
    if (dllName == nullptr) return 0;
    HMODULE module = LoadLibraryA(dllName);
    if (module == nullptr) return 0;
    const WORD version = velk::AskDllVersion(module);
    FreeLibrary(module);
    return version;
}
