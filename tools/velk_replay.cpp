// velk-replay [--serial] DUMPFILE, or --help: what would the report say on
// this processor? Prints the report's processor section as the library writes it
// on the processor that a CPUID dump recorded, without that processor at
// hand. --serial gives the library the serial number permission first, as
// velk32_flag does.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "replay/cpuid_dump.h"
#include "replay/processor_replay.h"

namespace {

const char Usage[] = "usage: velk-replay [--serial] DUMPFILE\n";

const char Help[] =
    "\n"
    "Prints the processor section of the report as VELK32.dll writes it on the\n"
    "processor that DUMPFILE recorded: code page 932, CR LF line ends, without\n"
    "the processor count and clock lines. A dump holds one line per leaf,\n"
    "\"CPUID LLLLLLLL: EAX-EBX-ECX-EDX\"; '#' starts a comment. velk-record\n"
    "writes one for this machine; tests/fixtures/cpuid-dumps holds real ones.\n"
    "\n"
    "  --serial  give the library the serial number permission first\n"
    "  --help    this text\n"
    "\n"
    "Exit status: 0 written, 1 an unreadable dump or a failed write, 2 a wrong\n"
    "command line.\n";

}  // namespace

int main(int argc, char** argv) {
    using velk::test::SerialNumber;
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        const bool written = std::fputs(Usage, stdout) >= 0 && std::fputs(Help, stdout) >= 0;
        return std::fflush(stdout) == 0 && written ? 0 : 1;
    }
    SerialNumber serial = SerialNumber::NotAllowed;
    int first = 1;
    if (argc >= 2 && std::strcmp(argv[1], "--serial") == 0) {
        serial = SerialNumber::Allowed;
        first = 2;
    }
    if (argc != first + 1) {
        std::fputs(Usage, stderr);
        return 2;
    }
    velk::test::CpuidDump dump;
    std::string error;
    if (!velk::test::ReadCpuidDump(argv[first], &dump, &error)) {
        std::fprintf(stderr, "velk-replay: %s\n", error.c_str());
        return 1;
    }

    // The report's own bytes: code page 932 and CR LF, untranslated.
    const std::string section = velk::test::ReplayProcessorSection(dump, serial) + "\r\n";
    _setmode(_fileno(stdout), _O_BINARY);
    const bool written = std::fwrite(section.data(), 1, section.size(), stdout) == section.size();
    return std::fflush(stdout) == 0 && written ? 0 : 1;
}
