#include "winenv/registry_key.h"

#include "text/memory.h"
#include "text/report_text.h"

namespace velk {

namespace {

int WINAPI RealMessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
    return ::MessageBoxA(owner, text, caption, style);
}

constexpr RegistryKeyPlatform RealPlatform = {RealMessageBoxA};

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

void Warn(const char* text) {
    RegistryKeyPlatformSeam.Current().MessageBoxA(nullptr, text, WarningCaption, MB_ICONWARNING);
}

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
    char* block = static_cast<char*>(AllocMemory(capacity));
    RegReadString(valueName, block, capacity);
    return block;
}

}  // namespace velk
