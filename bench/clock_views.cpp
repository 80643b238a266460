/*
 * Puts hooks in front of the clock measurement's sources; they forward to the saved originals and
 * follow the measurement by the order of its calls. A frequency query starts a call, a priority
 * read starts a pass, and a priority restore ends it. The hooks are plain functions, so their
 * state is file-wide. Tally and records outlast a change of view until they are taken, so take
 * them before a run to start from nothing.
 */
#include "clock_views.h"

#include "cpu/clock_sources.h"
#include "sample_summary.h"

namespace velk::bench {

namespace {

// The clock waits this many counter ticks before each window opens; the
// recording view needs it to tell the window's first reading.
constexpr std::uint32_t SynchronisationTicks = 50;

ClockSources Real;
ClockTally Tally;
std::int64_t Mark;

// A priority read starts Synchronising, the counter reading that ends the wait moves to Opening,
// the next time stamp to Open, and the priority restore back to Idle.
enum class WindowPhase { Idle, Synchronising, Opening, Open };
struct WindowState {
    WindowPhase Phase = WindowPhase::Idle;
    std::uint32_t LastCounter = 0, Start = 0, First = 0;
    std::uint32_t FirstStamp = 0, LastStamp = 0;
    std::uint32_t SyncReadings = 0;
};
WindowState Window;
std::vector<WindowRecord> Records;

BOOL CountingFrequency(LARGE_INTEGER* frequency) {
    ++Tally.Calls;
    // Time is added up from here in pieces, each priority change closing one and starting the
    // next: a query at 0 ms and changes at 1, 3 and 4 ms add 1 + 2 + 1 = 4 ms.
    Mark = CounterNow();
    return Real.QueryFrequency(frequency);
}

BOOL FailingFrequency(LARGE_INTEGER*) {
    ++Tally.Calls;
    return FALSE;
}

BOOL SlowedFrequency(LARGE_INTEGER* frequency) {
    const BOOL available = CountingFrequency(frequency);
    // Divided by the same factor as the count, so ticks over frequency still give true time: at
    // 1,000,000 Hz seen as 10,000 Hz, 1000 ticks last 100 ms instead of 1 ms.
    frequency->QuadPart /= CounterSlowDown;
    return available;
}

BOOL SlowedCounter(LARGE_INTEGER* count) {
    const BOOL result = Real.QueryCounter(count);
    count->QuadPart /= CounterSlowDown;
    return result;
}

// The start reading comes just before the priority read of each pass.
int CountingGetPriority(HANDLE thread) {
    ++Tally.Passes;
    Window.Start = Window.LastCounter;
    Window.SyncReadings = 0;
    Window.Phase = WindowPhase::Synchronising;
    return Real.GetPriority(thread);
}

BOOL CountingSetPriority(HANDLE thread, int priority) {
    const BOOL result = Real.SetPriority(thread, priority);
    const std::int64_t now = CounterNow();
    Tally.Milliseconds += MillisecondsBetween(Mark, now);
    Mark = now;
    // The raise to time critical comes before the window and must not end it; a change to another
    // priority while the window is open is the restore.
    if (priority != THREAD_PRIORITY_TIME_CRITICAL && Window.Phase == WindowPhase::Open) {
        // Unsigned 32-bit differences stay right across one wrap: from 0xFFFFFFF0 to 0x10 is 32
        // ticks.
        Records.push_back(
            {Window.LastCounter - Window.First, Window.LastStamp - Window.FirstStamp, Window.SyncReadings});
        Window.Phase = WindowPhase::Idle;
    }
    return result;
}

// The reading that ends the synchronisation wait opens the window; the
// time stamp read right after it is the window's first.
BOOL RecordingCounter(LARGE_INTEGER* count) {
    const BOOL result = Real.QueryCounter(count);
    Window.LastCounter = count->LowPart;
    if (Window.Phase != WindowPhase::Synchronising) return result;
    ++Window.SyncReadings;
    // From a start of 1000, readings of 1020, 1049 and 1051 open the window at 1051 with three
    // readings counted, the opening one included.
    if (Window.LastCounter - Window.Start >= SynchronisationTicks) {
        Window.First = Window.LastCounter;
        Window.Phase = WindowPhase::Opening;
    }
    return result;
}

std::uint32_t RecordingTimeStamp() {
    const std::uint32_t stamp = Real.ReadTimeStamp();
    if (Window.Phase == WindowPhase::Opening) {
        Window.FirstStamp = stamp;
        Window.Phase = WindowPhase::Open;
    }
    Window.LastStamp = stamp;
    return stamp;
}

}  // namespace

// The reset comes first so that Real never holds a hook of an earlier view, which would then call
// itself without end.
void InstallClockView(ClockView view) {
    ResetClockSources();
    Real = CurrentClockSources();
    ClockSources sources = Real;
    sources.QueryFrequency = CountingFrequency;
    sources.GetPriority = CountingGetPriority;
    sources.SetPriority = CountingSetPriority;
    switch (view) {
        case ClockView::Counting:
            break;
        case ClockView::NoCounter:
            sources.QueryFrequency = FailingFrequency;
            break;
        case ClockView::SlowedCounter:
            sources.QueryFrequency = SlowedFrequency;
            sources.QueryCounter = SlowedCounter;
            break;
        case ClockView::WindowRecording:
            sources.QueryCounter = RecordingCounter;
            sources.ReadTimeStamp = RecordingTimeStamp;
            break;
    }
    Window = WindowState();
    CurrentClockSources() = sources;
}

void RemoveClockView() { ResetClockSources(); }

ClockTally TakeClockTally() {
    const ClockTally tally = Tally;
    Tally = ClockTally();
    return tally;
}

std::vector<WindowRecord> TakeWindowRecords() {
    std::vector<WindowRecord> records;
    records.swap(Records);
    return records;
}

}  // namespace velk::bench
