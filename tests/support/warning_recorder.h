// Records the registry wrapper's warning boxes instead of showing them.
// Installed for the life of the object; whatever was installed before it
// comes back when it ends.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace velk::test {

struct Warning {
    HWND Owner;
    std::string Text;
    std::string Caption;
    UINT Style;
};

class WarningRecorder {
public:
    WarningRecorder();
    ~WarningRecorder();
    WarningRecorder(const WarningRecorder&) = delete;
    WarningRecorder& operator=(const WarningRecorder&) = delete;

    const std::vector<Warning>& Warnings() const;
    std::vector<std::string> Texts() const;

    // Runs while a box would be up, to look at the state at that moment.
    void OnWarning(std::function<void()> probe);

private:
    struct Installation;
    Installation* installation_;
};

}  // namespace velk::test
