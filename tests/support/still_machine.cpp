#include "support/still_machine.h"

namespace velk::test {

namespace {

void WINAPI FixedMemoryStatus(LPMEMORYSTATUS status) {
    status->dwMemoryLoad = 5;
    status->dwTotalPhys = 536334336;
    status->dwAvailPhys = 314572800;
    status->dwTotalPageFile = 1610612736;
    status->dwAvailPageFile = 1073741824;
    status->dwTotalVirtual = 2147352576;
    status->dwAvailVirtual = 2093056000;
}
MemoryStatusExFunction NoMemoryStatusEx() { return nullptr; }
void WINAPI FixedLocalTime(LPSYSTEMTIME time) { *time = {2002, 7, 4, 4, 13, 5, 9, 42}; }

}  // namespace

void HoldMachineStill(ResourcePlatform& calls) {
    calls.FindGlobalMemoryStatusEx = NoMemoryStatusEx;
    calls.GlobalMemoryStatus = FixedMemoryStatus;
    calls.GetLocalTime = FixedLocalTime;
}

}  // namespace velk::test
