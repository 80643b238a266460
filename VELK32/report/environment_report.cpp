/*
 * Builds the environment report as one growing text and hands it to the caller as a global memory
 * block. The text starts with the version line, banner and processor label, then gains the
 * processor section, the Windows and shell versions and the resource lines. The processor section
 * runs a table of steps over one shared ProcessorSection, whose first step fills what the later
 * ones read. Each append takes the text and returns the one to go on with, so its result must
 * replace the old pointer.
 */
#include "report/environment_report.h"

#include <cstring>

#include "cpu/cache_tlb_lines.h"
#include "cpu/cpuid_detail_lines.h"
#include "cpu/feature_flag_lines.h"
#include "cpu/non_x86_processor_names.h"
#include "cpu/processor_naming.h"
#include "cpu/serial_number_permission.h"
#include "report/report_platform.h"
#include "report/resource_lines.h"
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
// Matches the width of activeMask: shifting a 32-bit value by 32 or more would be undefined.
constexpr int ProcessorMaskBits = 32;

}  // namespace

const char ProcessorLabel[] = VELK_PROCESSOR_LABEL;

// Starts from a copy because HandOffReport frees the text at the end, which a constant could not
// bear. The text stops right after the processor label, so the name must be the next thing
// appended.
ReportText StartReport() {
    ReportText text = DuplicateText(VersionLine);
    return AppendText(text, BannerAndProcessorLabel);
}

ReportText AppendProcessorCountLine(ReportText text, std::uint32_t count, std::uint32_t activeMask) {
    text = AppendText(text, ProcessorCountLabel);
    text = AppendText(text, FormatUnsigned(count).Text);
    text = AppendText(text, " [");
    // Bit 0 comes first, and all 32 places are written whatever the count: a mask of 5 gives "oxo"
    // followed by 29 "x".
    for (int bit = 0; bit < ProcessorMaskBits; ++bit) {
        text = AppendText(text, ((activeMask >> bit) & 1) ? "o" : "x");
    }
    return AppendText(text, "]");
}

// The returned name may point into cpu's brand string, so cpu must outlive it and stay unchanged
// while the name is in use.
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

    // A single processor gets no count line; its line ends with the name.
    if (info.dwNumberOfProcessors >= 2) {
        text = AppendProcessorCountLine(text, info.dwNumberOfProcessors,
                                        static_cast<std::uint32_t>(info.dwActiveProcessorMask));
    }
    return text;
}

ReportText AppendCpuidSections(ReportText text, const CpuidSnapshot& cpu, std::uint8_t brandIndex) {
    // A zero signature means there is no CPUID data to show, so all three groups of lines are left
    // out.
    if (cpu.Signature == 0) return text;
    text = AppendCpuidDetailLines(text, cpu, brandIndex);
    text = AppendCacheAndTlbLines(text, cpu);
    return AppendFeatureFlagLines(text, cpu);
}

namespace {

// Adds no text; it fills Cpu and Name, which the next two steps read.
ReportText IdentifyStep(ReportText text, ProcessorSection& section) {
    section.Name = IdentifyProcessor(section.Info, section.SerialNumberAllowed, section.Cpu);
    return text;
}

ReportText ProcessorLineStep(ReportText text, ProcessorSection& section) {
    return AppendProcessorLine(text, section.Info, section.Name.Name);
}

ReportText CpuidSectionsStep(ReportText text, ProcessorSection& section) {
    return AppendCpuidSections(text, section.Cpu, section.Name.BrandIndex);
}

}  // namespace

// The order is binding: identification first, then the name, which completes the label StartReport
// left open.
const ProcessorSectionStep ProcessorSectionSteps[] = {
    {"CPUID snapshot and naming", IdentifyStep},
    {"processor line", ProcessorLineStep},
    {"CPUID sections", CpuidSectionsStep},
};
const int ProcessorSectionStepCount = sizeof ProcessorSectionSteps / sizeof ProcessorSectionSteps[0];

ReportText AppendProcessorSection(ReportText text, const SYSTEM_INFO& info, bool serialNumberAllowed) {
    // On this frame: the report's snapshot is its own, and so is the name
    // that points into it. Larger than a page, so the compiler probes the
    // stack for it (libgcc's ___chkstk_ms in the -nostdlib image).
    ProcessorSection section;
    section.Info = info;
    section.SerialNumberAllowed = serialNumberAllowed;
    for (const ProcessorSectionStep& step : ProcessorSectionSteps) text = step.Run(text, section);
    return text;
}

// Takes over the text and frees it whether or not the block could be made. A null text yields a
// one-byte block holding just the terminating NUL.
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
    // Every fact of the section is this call's own, so reports on any
    // number of threads run side by side, their clock measurements too.
    text = AppendProcessorSection(text, info, SerialNumberAllowed());
    text = AppendWindowsVersionLine(text);
    text = AppendShellVersionLines(text);
    text = AppendResourceLines(text);

    return HandOffReport(text);
}
