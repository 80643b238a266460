/*
 * Turns a resource record into the closing lines of the report, and has the record filled first
 * when asked for the machine as it is now. The report text passes through one append call after
 * another; each may release the old block, so only the pointer it returns may be used afterwards.
 * Every label starts with CR LF, so a line is ended by whatever follows it.
 */
#include "report/resource_lines.h"

#include <windows.h>

#include "report/resource_probe.h"
#include "text/number_format.h"
#include "text/outside_text.h"

namespace velk {

const char* const WeekdayNames[7] = {"日", "月", "火", "水", "木", "金", "土"};

namespace {

// Labels are padded to 13 bytes of code page 932 text before the colon.
const char PhysicalMemoryLabel[] = "\r\n物理メモリ残 :";
// Ten bytes of text and three spaces make up the 13.
const char PageFileLabel[] = "\r\nスワップ残   :";
const char VirtualMemoryLabel[] = "\r\n仮想メモリ残 :";
const char MemoryLoadLabel[] = "\r\nメモリ使用率 :";
const char ScreenLabel[] = "\r\n画面         :";
const char ComputerNameLabel[] = "\r\nマシン名     :";
const char UserNameLabel[] = "\r\n使用者名     :";
const char DateLabel[] = "\r\n日付時刻     :";

// A MB count fits 32 bits for every byte count below 4 PB, far beyond what
// any Windows reports, so the MB figures keep wsprintfA's plain "%u".
unsigned Megabytes(std::uint64_t bytes) { return static_cast<unsigned>(bytes >> 20); }

// When the name is absent, the label's CR LF is skipped with it and no blank line is left. The
// label goes through plain AppendText because the guard would turn its CR LF into question marks.
ReportText AppendNameLine(ReportText text, const char* label, bool present, const char* name) {
    if (!present) return text;
    text = AppendText(text, label);
    return AppendOutsideText(text, name);
}

}  // namespace

ReportText AppendMemoryLine(ReportText text, const char* label, std::uint64_t available,
                            std::uint64_t total) {
    text = AppendText(text, label);
    const NumberText availableText = FormatGrouped64(available);
    const NumberText totalText = FormatGrouped64(total);
    char line[128];
    // 8,589,934,592 bytes take 13 characters, so one space pads them to 14, and the shift by 20
    // gives 8192MB. A count above 99,999,999,999 widens its column instead of being cut.
    wsprintfA(line, "%14s /%14s バイト(%5u/%5uMB)", availableText.Text, totalText.Text, Megabytes(available),
              Megabytes(total));
    return AppendText(text, line);
}

ReportText AppendMemoryLoadLine(ReportText text, std::uint32_t load) {
    text = AppendText(text, MemoryLoadLabel);
    char value[16];
    wsprintfA(value, "%3d%%", static_cast<int>(load));
    return AppendText(text, value);
}

ReportText AppendScreenLine(ReportText text, const ScreenFacts& screen) {
    text = AppendText(text, ScreenLabel);
    char resolution[64];
    wsprintfA(resolution, "%dx%d (%dbpp) ", screen.Width, screen.Height, screen.BitsPerPixel);
    text = AppendText(text, resolution);
    char workArea[96];
    // Right and bottom are exclusive edges: a 1920x1080 screen with a 40-pixel taskbar at the
    // bottom gives (0,0)-(1920,1040).
    wsprintfA(workArea, "[ 作業領域 (%d,%d)-(%d,%d) ]", static_cast<int>(screen.WorkArea.left),
              static_cast<int>(screen.WorkArea.top), static_cast<int>(screen.WorkArea.right),
              static_cast<int>(screen.WorkArea.bottom));
    return AppendText(text, workArea);
}

ReportText AppendDateLine(ReportText text, const SYSTEMTIME& time) {
    text = AppendText(text, DateLabel);
    // GetLocalTime gives 0 to 6; a record from elsewhere must not read past
    // the table.
    const char* weekday = time.wDayOfWeek < 7 ? WeekdayNames[time.wDayOfWeek] : "";
    char line[96];
    // Hours are padded with a space, the smaller units with zeros: 9 h 7 min 2 s 45 ms prints as "
    // 9:07:02.045".
    wsprintfA(line, "%5d/%2d/%2d(%s) %2d:%02d:%02d.%03d\r\n", time.wYear, time.wMonth, time.wDay, weekday,
              time.wHour, time.wMinute, time.wSecond, time.wMilliseconds);
    return AppendText(text, line);
}

ReportText WriteResourceLines(ReportText text, const ResourceRecord& record) {
    const MemoryFacts& memory = record.Memory;
    text = AppendMemoryLine(text, PhysicalMemoryLabel, memory.Physical.Available, memory.Physical.Total);
    text = AppendMemoryLine(text, PageFileLabel, memory.PageFile.Available, memory.PageFile.Total);
    text = AppendMemoryLine(text, VirtualMemoryLabel, memory.Virtual.Available, memory.Virtual.Total);
    text = AppendMemoryLoadLine(text, memory.Load);
    text = AppendScreenLine(text, record.Screen);
    text = AppendNameLine(text, ComputerNameLabel, record.HasComputerName, record.ComputerName);
    text = AppendNameLine(text, UserNameLabel, record.HasUserName, record.UserName);
    // This CR LF only ends the previous line; the one that opens the date label then makes the
    // empty line.
    text = AppendText(text, "\r\n");  // the empty line before the date
    return AppendDateLine(text, record.LocalTime);
}

ReportText AppendResourceLines(ReportText text) {
    // Starts uninitialised, so ProbeResources has to set every field the writers read.
    ResourceRecord record;
    ProbeResources(record);
    return WriteResourceLines(text, record);
}

}  // namespace velk
