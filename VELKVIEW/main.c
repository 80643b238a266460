/*
 * Runs the viewer on the library's report and returns its exit status.
 */
#include "velk32.h"
#include "viewer_window.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show) {
    (void)previous;
    (void)commandLine;
    return RunViewer(instance, show, velk32_GetEnvironment);
}
