#include "report/environment_report.h"

#include <cstring>

#include "cpu/cache_tlb_lines.h"
#include "cpu/cpuid_detail_lines.h"
#include "cpu/feature_flag_lines.h"
#include "cpu/non_x86_processor_names.h"
#include "cpu/processor_naming.h"
#include "cpu/processor_record.h"
#include "report/report_platform.h"
#include "report/resource_lines.h"
#include "report/shared_state_lock.h"
#include "text/memory.h"
#include "text/number_format.h"
#include "velk32.h"
#include "velk32_version.h"
#include "winenv/shell_version_lines.h"
#include "winenv/windows_version_line.h"

// The label starts the banner piece and, on its own, velk-replay's output.
#define VELK_PROCESSOR_LABEL "プロセッサ   :"

namespace velk {

namespace {

const char VersionLine[] = VELK32_REPORT_VERSION_LINE;
const char BannerAndProcessorLabel[] =
    "\r\nVELK for Win32j 環境情報表示DLL  (C) 2026 VELK32 Project"
    "\r\n\r\n" VELK_PROCESSOR_LABEL;
const char ProcessorCountLabel[] = "\r\nプロセッサ数 :";

constexpr WORD ArchitectureX86 = 0;
constexpr int ProcessorMaskBits = 32;

}  // namespace

const char ProcessorLabel[] = VELK_PROCESSOR_LABEL;

ReportText StartReport() {
    ReportText text = DuplicateText(VersionLine);
    return AppendText(text, BannerAndProcessorLabel);
}

ReportText AppendProcessorCountLine(ReportText text, std::uint32_t count, std::uint32_t activeMask) {
    text = AppendText(text, ProcessorCountLabel);
    text = AppendText(text, FormatUnsigned(count).Text);
    text = AppendText(text, " [");
    for (int bit = 0; bit < ProcessorMaskBits; ++bit) {
        text = AppendText(text, ((activeMask >> bit) & 1) ? "o" : "x");
    }
    return AppendText(text, "]");
}

ProcessorName IdentifyProcessor(const SYSTEM_INFO& info, bool serialNumberAllowed, CpuidSnapshot& cpu) {
    if (info.wProcessorArchitecture != ArchitectureX86) {
        ClearCpuidSnapshot(cpu);
        return {NameNonX86Processor(info.wProcessorArchitecture, info.wProcessorLevel), 0};
    }
    CaptureCpuidSnapshot(cpu, serialNumberAllowed);
    return NameX86Processor(cpu, info.dwProcessorType);
}

ReportText AppendProcessorLine(ReportText text, const SYSTEM_INFO& info, const char* name) {
    text = AppendText(text, name);

    if (info.dwNumberOfProcessors >= 2) {
        text = AppendProcessorCountLine(text, info.dwNumberOfProcessors,
                                        static_cast<std::uint32_t>(info.dwActiveProcessorMask));
    }
    return text;
}

ReportText AppendCpuidSections(ReportText text, const CpuidSnapshot& cpu, std::uint8_t brandIndex) {
    if (cpu.Signature == 0) return text;
    text = AppendCpuidDetailLines(text, cpu, brandIndex);
    text = AppendCacheAndTlbLines(text, cpu);
    return AppendFeatureFlagLines(text, cpu);
}

HGLOBAL HandOffReport(ReportText text) {
    const char* source = text != nullptr ? text : "";
    const SIZE_T size = std::strlen(source) + 1;
    const ReportPlatform& platform = ReportPlatformSeam.Current();
    HGLOBAL block = platform.GlobalAlloc(GMEM_MOVEABLE, size);
    if (block != nullptr) {
        void* target = platform.GlobalLock(block);
        if (target != nullptr) {
            std::memcpy(target, source, size);
            platform.GlobalUnlock(block);
        } else {
            // A block we cannot fill must not reach the caller as a report.
            platform.GlobalFree(block);
            block = nullptr;
        }
    }
    FreeMemory(text);
    return block;
}

}  // namespace velk

extern "C" HGLOBAL __cdecl velk32_GetEnvironment(void) {
    using namespace velk;
    ReportText text = StartReport();

    SYSTEM_INFO info;
    ReportPlatformSeam.Current().GetSystemInfo(&info);
    {
        // The processor record serves one report at a time: its snapshot is
        // taken and read under the lock. The lines after it ask the registry,
        // user32 and gdi32, which may wait for the loader lock, so they run
        // without ours (report/shared_state_lock.h).
        const SharedStateGuard guard;
        CpuidSnapshot& cpu = ProcessorRecord.Snapshot;
        const ProcessorName name = IdentifyProcessor(info, ProcessorRecord.SerialNumberAllowed == 1, cpu);
        text = AppendProcessorLine(text, info, name.Name);
        text = AppendCpuidSections(text, cpu, name.BrandIndex);
    }
    text = AppendWindowsVersionLine(text);
    text = AppendShellVersionLines(text);
    text = AppendResourceLines(text);

    return HandOffReport(text);
}
