#include "winenv/shell_version_lines.h"

#include <windows.h>

#include "text/outside_text.h"
#include "winenv/registry_key.h"
#include "winenv/version_capture.h"

namespace velk {

namespace {

const char CurrentVersionKey[] = "Software\\Microsoft\\Windows\\CurrentVersion";
const char PlusVersionLabel[] = "\r\nPlus!version :";
const char IeVersionLabel[] = "\r\nIEバージョン :ver.";
constexpr std::uint32_t PlusVersionCapacity = 269;

// The "Plus! VersionNumber" text, or false when there is none that fits.
bool ReadPlusVersion(char (&buffer)[PlusVersionCapacity]) {
    RegistryKey key;
    if (!key.RegOpen(HKEY_LOCAL_MACHINE, CurrentVersionKey, false)) return false;
    const bool read = key.RegReadString("Plus! VersionNumber", buffer, PlusVersionCapacity);
    // Closed whether or not the read succeeded: a key left open would make the destructor show its
    // warning box.
    key.RegClose();
    return read;
}

}  // namespace

ReportText AppendPlusLine(ReportText text, const char* plusVersion) {
    text = AppendText(text, PlusVersionLabel);
    return AppendOutsideText(text, plusVersion);
}

ReportText AppendIeLine(ReportText text, const IeVersion& ie) {
    if (ie.Text == nullptr) return text;
    text = AppendText(text, IeVersionLabel);
    // The older values' texts are our own printable ASCII, which the guard
    // keeps as it is; the captured one comes from the registry.
    return AppendOutsideText(text, ie.Text);
}

ReportText AppendComCtl32Line(ReportText text, std::uint16_t comCtl32Ver) {
    char piece[64];
    // 581 gives "5.81" and 400 gives "4.00"; %02u keeps the zero of a minor below 10.
    wsprintfA(piece, "\r\nComctl32.dll :ver.%u.%02u", static_cast<unsigned>(comCtl32Ver / 100),
              static_cast<unsigned>(comCtl32Ver % 100));
    return AppendText(text, piece);
}

ReportText AppendShellVersionLines(ReportText text) {
    char plusVersion[PlusVersionCapacity];
    if (ReadPlusVersion(plusVersion)) text = AppendPlusLine(text, plusVersion);

    text = AppendIeLine(text, FindIeVersion());

    return AppendComCtl32Line(text, OsVersionCache.ComCtl32Ver);
}

}  // namespace velk
