// Waits, before a test program ends, until every thread of the process has
// finished starting.
//
// GoogleTest on Windows starts a thread of its own the first time a thread
// uses one of its thread-local values (every SCOPED_TRACE does), to clean
// them up when that thread ends. A test program whose tests take a
// millisecond can reach its end while that thread is still being set up:
// Wine 8 then stops it, as it stops every other thread of an ending process,
// with a signal that a thread halfway through its start cannot take, and the
// whole process dies with a segmentation fault after "[  PASSED  ]". On a
// busy machine that happened to about one run in two hundred. A thread that
// has finished starting is parked in its wait and ends without harm.
#pragma once

namespace velk::test {

// Returns once every other thread of the process has run its attach
// notification, or after a few seconds, so that a thread that never gets
// there cannot hold the program.
void WaitForThreadsToStart();

}  // namespace velk::test
