// The machine around the processor kept still from one report to the next,
// so that whole reports can be compared byte for byte: fixed memory figures
// and a fixed time (the screen, the names, Windows and the registry keep
// still by themselves within a test).
#pragma once

#include "report/resource_probe.h"

namespace velk::test {

// Puts the fixed memory figures (without GlobalMemoryStatusEx, so that the
// figures of GlobalMemoryStatus are the ones shown) and the fixed time into
// a resource probe's calls.
void HoldMachineStill(ResourcePlatform& calls);

}  // namespace velk::test
