// The scoped registry key: the one way the library reads the registry. It
// owns at most one open key, closes it when its scope ends, and guards its
// own misuse with a warning box captioned "Registry Class".
#pragma once

#include <windows.h>

#include <cstdint>

#include "text/platform_seam.h"
#include "winenv/optional_functions.h"

namespace velk {

class RegistryKey {
public:
    RegistryKey() = default;
    // Closes a key that is still open, then warns: every path of ours
    // closes its key itself.
    ~RegistryKey();
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    // Opens root\subKey for reading. A key that is missing is created, with
    // full access, only when createIfMissing is set. An open key is closed
    // first (with a warning). True when a key is open afterwards.
    bool RegOpen(HKEY root, const char* subKey, bool createIfMissing);

    // True when a key was open and is now closed; false (with a warning)
    // when none was.
    bool RegClose();

    // The size in bytes of the value's data as the platform stores it (a
    // text with its zero); -1 when it cannot be queried or no key is open.
    std::int32_t ValueExist(const char* valueName);

    // Reads the value's bytes into buffer as a text, terminated inside the
    // buffer. True only when the whole value is there with its zero. A text
    // value comes in code page 932 whatever the system's ANSI code page
    // (ReadsTextsInUnicode), and the capacity counts its bytes in 932.
    bool RegReadString(const char* valueName, char* buffer, std::uint32_t capacity);

    // A new heap text with the value, or a heap copy of defaultText (null
    // when that is null) when the value is empty or cannot be read. The
    // caller releases it with FreeMemory. Texts come in code page 932 as
    // from RegReadString.
    char* RegReadStringAlloc(const char* defaultText, const char* valueName);

    // The open key, or null. For tests that look at the key itself.
    HKEY Handle() const { return hKey; }

private:
    // The one place that closes the key, for RegClose, RegOpen over an open
    // key and the destructor alike.
    void CloseOpenKey();

    HKEY hKey = nullptr;
};

// The warning box and the Unicode read. The library always uses the real
// ones; tests record the warnings instead of showing a window, and give the
// wrapper a system without the Unicode read (another code page comes in
// through TextReadingPlatformSeam, winenv/optional_functions.h).
struct RegistryKeyPlatform {
    int(WINAPI* MessageBoxA)(HWND owner, LPCSTR text, LPCSTR caption, UINT style);
    // Found at load (winenv/optional_functions.h); null where it is absent.
    RegQueryValueExWFunction (*FindRegQueryValueExW)();
};

extern PlatformSeam<RegistryKeyPlatform> RegistryKeyPlatformSeam;

}  // namespace velk
