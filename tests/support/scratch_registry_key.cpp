/*
 * Gives a test its own key under the current user's registry hive, emptied before use and deleted
 * afterwards. The constructor clears whatever an interrupted run left under the same name, so two
 * tests running at once need different names.
 */
#include "support/scratch_registry_key.h"

#include <gtest/gtest.h>

namespace velk::test {

namespace {

const char TestsRoot[] = "Software\\VELK32 Tests";

void DeleteTree(const std::string& path) {
    const LONG result = RegDeleteTreeA(HKEY_CURRENT_USER, path.c_str());
    // A key that does not exist counts as deleted, which is the usual case in the constructor.
    EXPECT_TRUE(result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND) << path << ": " << result;
    RegDeleteKeyA(HKEY_CURRENT_USER, path.c_str());
}

}  // namespace

ScratchRegistryKey::ScratchRegistryKey(const std::string& name) : path(std::string(TestsRoot) + "\\" + name) {
    DeleteTree(path);
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    if (key != nullptr) RegCloseKey(key);
}

ScratchRegistryKey::~ScratchRegistryKey() {
    DeleteTree(path);
    RegDeleteKeyA(HKEY_CURRENT_USER, TestsRoot);  // only when no other test keeps a key there
}

void ScratchRegistryKey::Set(const std::string& name, DWORD type, const void* data, DWORD size,
                             const std::string& subKey) {
    const std::string where = subKey.empty() ? path : Below(subKey);
    HKEY key = nullptr;
    // Creates the subkey if needed. On failure ASSERT_EQ leaves the function, so no value is
    // written through a null key.
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, where.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                              nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(key, name.c_str(), 0, type, static_cast<const BYTE*>(data), size), ERROR_SUCCESS)
        << name;
    RegCloseKey(key);
}

void ScratchRegistryKey::SetText(const std::string& name, const std::string& text,
                                 const std::string& subKey) {
    // REG_SZ data includes the closing NUL: "abc" is stored as 4 bytes.
    Set(name, REG_SZ, text.c_str(), static_cast<DWORD>(text.size() + 1), subKey);
}

}  // namespace velk::test
