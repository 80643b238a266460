/*
 * Swaps the registry platform's MessageBoxA for a function that stores its arguments and answers
 * IDOK. That function has no parameter for a context, so it finds its recorder through the State
 * pointer. Each recorder saves the previous pointer when it is built and puts it back when it
 * ends, so nested recorders must end in reverse order.
 */
#include "support/warning_recorder.h"

#include "winenv/registry_key.h"

namespace velk::test {

namespace {

struct RecorderState {
    std::vector<Warning> Warnings;
    std::function<void()> Probe;
};

RecorderState* State = nullptr;

int WINAPI RecordingMessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
    State->Warnings.push_back(
        {owner, text != nullptr ? text : "<null>", caption != nullptr ? caption : "<null>", style});
    if (State->Probe) State->Probe();
    return IDOK;
}

}  // namespace

struct WarningRecorder::Installation {
    RecorderState* Outer;
    RecorderState State;
    InstalledPlatform<RegistryKeyPlatform> Seam;
};

// The platform in use with its warning box replaced, the rest passed on.
WarningRecorder::WarningRecorder()
    : installation_(
          new Installation{State, {}, InstalledPlatform<RegistryKeyPlatform>(RegistryKeyPlatformSeam)}) {
    State = &installation_->State;
    installation_->Seam->MessageBoxA = RecordingMessageBoxA;
}

// State must leave this installation before the delete, which frees the RecorderState it points
// to.
WarningRecorder::~WarningRecorder() {
    State = installation_->Outer;
    delete installation_;
}

const std::vector<Warning>& WarningRecorder::Warnings() const { return State->Warnings; }

std::vector<std::string> WarningRecorder::Texts() const {
    std::vector<std::string> texts;
    for (const Warning& warning : State->Warnings) texts.push_back(warning.Text);
    return texts;
}

void WarningRecorder::OnWarning(std::function<void()> probe) { State->Probe = std::move(probe); }

}  // namespace velk::test
