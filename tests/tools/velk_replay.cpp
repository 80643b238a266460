// velk-replay [--serial] DUMPFILE: what would the report say on this
// processor? Prints the report's processor section as the library writes it
// on the processor that a CPUID dump recorded, without that processor at
// hand. --serial gives the library the serial number permission first, as
// velk32_flag does.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "report/shared_state_lock.h"
#include "support/cpuid_dump.h"
#include "support/processor_replay.h"

int main(int argc, char** argv) {
    using velk::test::SerialNumber;
    SerialNumber serial = SerialNumber::NotAllowed;
    int first = 1;
    if (argc >= 2 && std::strcmp(argv[1], "--serial") == 0) {
        serial = SerialNumber::Allowed;
        first = 2;
    }
    if (argc != first + 1) {
        std::fprintf(stderr, "usage: velk-replay [--serial] DUMPFILE\n");
        return 2;
    }
    velk::test::CpuidDump dump;
    std::string error;
    if (!velk::test::ReadCpuidDump(argv[first], &dump, &error)) {
        std::fprintf(stderr, "velk-replay: %s\n", error.c_str());
        return 1;
    }

    // The exports that the replay runs take the core's lock, which the
    // library's load notification would have made.
    velk::CreateSharedStateLock();
    // The report's own bytes: code page 932 and CR LF, untranslated.
    const std::string section = velk::test::ReplayProcessorSection(dump, serial) + "\r\n";
    velk::DeleteSharedStateLock();
    _setmode(_fileno(stdout), _O_BINARY);
    const bool written = std::fwrite(section.data(), 1, section.size(), stdout) == section.size();
    return std::fflush(stdout) == 0 && written ? 0 : 1;
}
