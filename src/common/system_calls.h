#pragma once
// The system calls that the program reaches through pointers, so that tests can
// make the system answer otherwise: another Windows version, a display driver
// that refuses, a missing entry point, a clock that jumps, a dialog that a test
// answers instead of a user. Each folder declares the tables of the calls it makes
// in a header of its own; each table is a struct <Area>Calls with one instance
// <area>Calls, which starts as the real calls and is defined beside the code that
// uses it. Tests swap a table, or one entry, for a scope with Replaced
// (tests/windows/replaced.h).
//
// Entry points that an older Windows lacks are members of a folder's table of
// optional calls, each named as the system names it, and null where the system
// has none. Each such table is filled from the lists beside the code that calls
// it (the *_optional.def files), when the program starts
// (vivarell_optional_entries in cmake/startup_libraries.cmake).
//
// Tables that the platform-free core reads are declared with it, as ClockCalls
// is (common/frame_timer.h); its Windows instance is declared here.
//
// This header holds the tables of common/.

#include <windows.h>

#include "common/frame_timer.h"
#include "common/monitors.h"

// The performance counter, the tick count and Sleep.
extern ClockCalls clockCalls;

// Every message box the program shows.
struct MessageBoxCalls {
    int(WINAPI* show)(HWND owner, LPCSTR text, LPCSTR caption, UINT style);
};
extern MessageBoxCalls messageBoxCalls;

// The monitors of the desktop.
struct MonitorCalls {
    MonitorList (*listMonitors)();
    // The rectangle that holds every monitor.
    PixelRect (*virtualScreen)();
};
extern MonitorCalls monitorCalls;

// The Windows version, and the libraries loaded by a name kept encoded.
struct SystemCalls {
    BOOL(WINAPI* getVersion)(OSVERSIONINFOA* version);
    HMODULE (*loadLibrary)(const char* fileName);
};
extern SystemCalls systemCalls;

// USER32 (Windows 10 1607): a window's own DPI.
struct CommonOptionalCalls {
    UINT(WINAPI* GetDpiForWindow)(HWND window);
};
extern CommonOptionalCalls commonOptionalCalls;
