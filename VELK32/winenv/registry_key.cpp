#include "winenv/registry_key.h"

#include "text/memory.h"
#include "text/report_text.h"
#include "velk32.h"

namespace velk {

namespace {

int WINAPI RealMessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
    return ::MessageBoxA(owner, text, caption, style);
}
RegQueryValueExWFunction RealFindRegQueryValueExW() { return OptionalFunctions().RegQueryValueExW; }

constexpr RegistryKeyPlatform RealPlatform = {RealMessageBoxA, RealFindRegQueryValueExW};

// The calls in use: the real ones, or a test's.
const RegistryKeyPlatform& Platform() { return RegistryKeyPlatformSeam.Current(); }

const char WarningCaption[] = "Registry Class";
const char AutoCloseWarning[] =
    "レジストリを自動クローズしました。\n"
    "このメッセージが表示されたら、現在編集している/していたダイアログの名前を、作者まで報告してください。";
const char DoubleOpenWarning[] =
    "レジストリキーを多重オープンしようとしたので保護しました。\n"
    "このメッセージが表示されたら、現在編集している/していたダイアログの名前を、作者まで報告してください。";
const char DoubleCloseWarning[] =
    "レジストリを多重クローズしようとしたので保護しました。\n"
    "このメッセージが表示されたら、現在編集している/していたダイアログの名前を、作者まで報告してください。";
const char ValueExistWarning[] =
    "開かれていないキーを対象に ValueExist が行われようとしたので保護します。\n"
    "このメッセージが表示されたら、現在編集している/していたダイアログの名前を、作者まで報告してください。";
const char ReadStringWarning[] =
    "開かれていないキーを対象に RegReadString が行われようとしたので保護します。\n"
    "このメッセージが表示されたら、現在編集している/していたダイアログの名前を、作者まで報告してください。";

void Warn(const char* text) { Platform().MessageBoxA(nullptr, text, WarningCaption, MB_ICONWARNING); }

// The platform wrote `size` bytes of the value into a buffer of `capacity`.
// Stored texts need not end with a zero, and binary data never does, so the
// zero is ours to place. A value that fills the buffer to the last byte
// without a zero has no room left for one: it counts as too long for the
// buffer, like a value that did not fit at all, rather than losing its last
// byte (which could be half of a two-byte character).
bool TerminateInBuffer(char* buffer, DWORD size, std::uint32_t capacity) {
    if (size < capacity) {
        buffer[size] = '\0';
        return true;
    }
    if (buffer[capacity - 1] == '\0') return true;
    buffer[0] = '\0';
    return false;
}

// The value names of our callers are short constants; a longer name is no
// name of ours, and its value is read as the ANSI call reads it.
constexpr int WideNameCapacity = 64;

// A text value read in Unicode and converted to code page 932, where the
// system's ANSI code page is another: an ANSI read would convert the text to
// that code page, whose bytes the report then shows as something else ("Ж"
// as "ﾆ" under 1251). Elsewhere, where the Unicode call is missing or fails
// (Windows 95 has only a stub), and for values that are no texts, whose bytes
// the ANSI read hands over as they are, the ANSI read serves as before.
//
// The whole stored value is converted, its zero and whatever follows it
// included, and then ends inside its buffer as an ANSI read ends: so a
// buffer holds in code page 932 just what it holds on a system whose ANSI
// code page is 932, and its capacity counts the same bytes.
class WideText {
public:
    WideText(HKEY key, const char* valueName) {
        if (!TextsReadInUnicode()) return;
        query_ = Platform().FindRegQueryValueExW();
        if (query_ == nullptr) return;
        if (::MultiByteToWideChar(VELK32_CODE_PAGE, 0, valueName, -1, name_, WideNameCapacity) == 0) return;
        DWORD type = 0;
        DWORD size = 0;
        if (query_(key, name_, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return;
        if (type != REG_SZ && type != REG_EXPAND_SZ && type != REG_MULTI_SZ) return;
        key_ = key;
        units_ = size / sizeof(WCHAR);
    }
    WideText(const WideText&) = delete;
    WideText& operator=(const WideText&) = delete;
    ~WideText() { FreeMemory(wide_); }

    // Whether this value is read in Unicode.
    bool Applies() const { return key_ != nullptr; }

    // The text into the caller's buffer; false when it does not fit or
    // cannot be read.
    bool ReadInto(char* buffer, std::uint32_t capacity) {
        // Each unit gives at least one byte: more units than capacity cannot
        // fit, and reading them would only cost memory.
        if (units_ > capacity || !Read()) return false;
        return Convert(buffer, capacity);
    }

    // The text in a new heap block one byte longer than its bytes in code
    // page 932; null when memory is short, for the block or for the read. A
    // value that cannot be read gives a block of fallbackSize bytes holding
    // the empty text, as the ANSI read leaves it.
    char* ReadAlloc(std::uint32_t fallbackSize) {
        std::uint32_t size = fallbackSize;
        const bool read = Read();
        if (!read && wide_ == nullptr) return nullptr;
        if (read) size = ConvertedBytes() + 1;
        char* block = static_cast<char*>(AllocMemory(size));
        if (block == nullptr) return nullptr;
        if (!read || !Convert(block, size)) block[0] = '\0';
        return block;
    }

private:
    // The value's units into a heap buffer of our own; false when the value
    // cannot be read any more or memory is short.
    bool Read() {
        // One unit more, for the odd byte of a value whose size is odd.
        const std::uint32_t units = units_ + 1;
        wide_ = static_cast<WCHAR*>(AllocMemory(units * sizeof(WCHAR)));
        if (wide_ == nullptr) return false;
        DWORD size = units * sizeof(WCHAR);
        if (query_(key_, name_, nullptr, nullptr, reinterpret_cast<BYTE*>(wide_), &size) != ERROR_SUCCESS)
            return false;
        delivered_ = static_cast<int>(size / sizeof(WCHAR));  // an odd byte is no unit
        return true;
    }

    std::uint32_t ConvertedBytes() const {
        if (delivered_ == 0) return 0;
        return static_cast<std::uint32_t>(
            ::WideCharToMultiByte(VELK32_CODE_PAGE, 0, wide_, delivered_, nullptr, 0, nullptr, nullptr));
    }

    bool Convert(char* buffer, std::uint32_t capacity) const {
        DWORD bytes = 0;
        if (delivered_ != 0) {
            bytes = static_cast<DWORD>(::WideCharToMultiByte(VELK32_CODE_PAGE, 0, wide_, delivered_, buffer,
                                                             static_cast<int>(capacity), nullptr, nullptr));
            if (bytes == 0) return false;  // too long for the buffer
        }
        return TerminateInBuffer(buffer, bytes, capacity);
    }

    RegQueryValueExWFunction query_ = nullptr;
    HKEY key_ = nullptr;
    WCHAR name_[WideNameCapacity] = {};
    std::uint32_t units_ = 0;
    WCHAR* wide_ = nullptr;
    int delivered_ = 0;
};

}  // namespace

PlatformSeam<RegistryKeyPlatform> RegistryKeyPlatformSeam(RealPlatform);

void RegistryKey::CloseOpenKey() {
    RegCloseKey(hKey);
    hKey = nullptr;
}

RegistryKey::~RegistryKey() {
    if (hKey == nullptr) return;
    CloseOpenKey();
    Warn(AutoCloseWarning);
}

bool RegistryKey::RegOpen(HKEY root, const char* subKey, bool createIfMissing) {
    if (hKey != nullptr) {
        CloseOpenKey();
        Warn(DoubleOpenWarning);
    }
    // Read rights only: a standard user on NT is refused write access to
    // every key under HKEY_LOCAL_MACHINE, and this object never writes.
    HKEY opened = nullptr;
    if (RegOpenKeyExA(root, subKey, 0, KEY_READ, &opened) == ERROR_SUCCESS) {
        hKey = opened;
        return true;
    }
    if (!createIfMissing) return false;

    DWORD disposition = 0;
    if (RegCreateKeyExA(root, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &opened,
                        &disposition) != ERROR_SUCCESS) {
        return false;
    }
    hKey = opened;
    return true;
}

bool RegistryKey::RegClose() {
    if (hKey == nullptr) {
        Warn(DoubleCloseWarning);
        return false;
    }
    CloseOpenKey();
    return true;
}

std::int32_t RegistryKey::ValueExist(const char* valueName) {
    if (hKey == nullptr) {
        Warn(ValueExistWarning);
        return -1;
    }
    DWORD size = 0;
    if (RegQueryValueExA(hKey, valueName, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS) return -1;
    return static_cast<std::int32_t>(size);
}

bool RegistryKey::RegReadString(const char* valueName, char* buffer, std::uint32_t capacity) {
    if (valueName == nullptr || buffer == nullptr) return false;
    // Not even an empty text fits in a buffer of no bytes.
    if (capacity != 0) buffer[0] = '\0';
    if (hKey == nullptr) {
        Warn(ReadStringWarning);
        return false;
    }
    if (capacity == 0) return false;

    WideText wide(hKey, valueName);
    if (wide.Applies()) {
        if (wide.ReadInto(buffer, capacity)) return true;
        buffer[0] = '\0';
        return false;
    }

    DWORD size = capacity;
    if (RegQueryValueExA(hKey, valueName, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size) !=
        ERROR_SUCCESS) {
        // What a failed read left in the buffer is not the value.
        buffer[0] = '\0';
        return false;
    }
    return TerminateInBuffer(buffer, size, capacity);
}

char* RegistryKey::RegReadStringAlloc(const char* defaultText, const char* valueName) {
    const std::int32_t size = ValueExist(valueName);
    if (size <= 0) return defaultText != nullptr ? DuplicateText(defaultText) : nullptr;

    // One spare byte, so even a value stored without its zero ends inside.
    const std::uint32_t capacity = static_cast<std::uint32_t>(size) + 1;
    // A text in Unicode may take more bytes in code page 932 than in the
    // ANSI code page that gave the size: its block is measured by itself.
    WideText wide(hKey, valueName);
    if (wide.Applies()) return wide.ReadAlloc(capacity);
    char* block = static_cast<char*>(AllocMemory(capacity));
    RegReadString(valueName, block, capacity);
    return block;
}

}  // namespace velk
