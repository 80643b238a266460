// Every seam of the library has the same three calls: Current...() is the
// installed platform, Install...() puts a fake in, Reset...() brings the real
// one back. A test installs its fake through one of these objects, so the
// real platform returns however the test ends, a failed assertion included.
#pragma once

#include "cpu/clock_sources.h"
#include "cpu/processor_instructions.h"
#include "report/clipboard_export.h"
#include "report/report_platform.h"
#include "report/resource_probe.h"
#include "text/memory.h"
#include "winenv/registry_key.h"

namespace velk::test {

template <typename Platform, Platform& (*Current)(), void (*Install)(const Platform&), void (*Reset)()>
class InstalledFake {
public:
    // The platform as it is, for a test that replaces single calls through ->.
    InstalledFake() = default;
    // A whole fake platform.
    explicit InstalledFake(const Platform& fake) { Install(fake); }
    ~InstalledFake() { Reset(); }
    InstalledFake(const InstalledFake&) = delete;
    InstalledFake& operator=(const InstalledFake&) = delete;

    Platform* operator->() { return &Current(); }
};

using InstalledClockSources =
    InstalledFake<ClockSources, CurrentClockSources, InstallClockSources, ResetClockSources>;
using InstalledProcessorInstructions =
    InstalledFake<ProcessorInstructions, CurrentProcessorInstructions, InstallProcessorInstructions,
                  ResetProcessorInstructions>;
using InstalledClipboardPlatform = InstalledFake<ClipboardPlatform, CurrentClipboardPlatform,
                                                 InstallClipboardPlatform, ResetClipboardPlatform>;
using InstalledHeapFunctions =
    InstalledFake<HeapFunctions, CurrentHeapFunctions, InstallHeapFunctions, ResetHeapFunctions>;
using InstalledReportPlatform =
    InstalledFake<ReportPlatform, CurrentReportPlatform, InstallReportPlatform, ResetReportPlatform>;
using InstalledResourcePlatform =
    InstalledFake<ResourcePlatform, CurrentResourcePlatform, InstallResourcePlatform, ResetResourcePlatform>;
using InstalledRegistryKeyPlatform = InstalledFake<RegistryKeyPlatform, CurrentRegistryKeyPlatform,
                                                   InstallRegistryKeyPlatform, ResetRegistryKeyPlatform>;

}  // namespace velk::test
