// A registry key of the test's own under HKEY_CURRENT_USER, created empty
// and deleted with everything below it when the object ends. Tests that use
// one hold the CTest lock wine_registry.
#pragma once

#include <windows.h>

#include <string>

namespace velk::test {

class ScratchRegistryKey {
public:
    explicit ScratchRegistryKey(const std::string& name);
    ~ScratchRegistryKey();
    ScratchRegistryKey(const ScratchRegistryKey&) = delete;
    ScratchRegistryKey& operator=(const ScratchRegistryKey&) = delete;

    static HKEY Root() { return HKEY_CURRENT_USER; }
    // The key's path below Root(), and the path of a subkey below it.
    const std::string& Path() const { return path; }
    std::string Below(const std::string& subKey) const { return path + "\\" + subKey; }

    // Stores a value's bytes exactly as given, in the key or a subkey of it
    // (created when missing).
    void Set(const std::string& name, DWORD type, const void* data, DWORD size,
             const std::string& subKey = "");
    void SetText(const std::string& name, const std::string& text, const std::string& subKey = "");

private:
    std::string path;
};

}  // namespace velk::test
