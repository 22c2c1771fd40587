#pragma once
// The system report: Windows version, processor, memory, display mode and the
// OpenGL implementation, one line each (sysinfo/report_format.h words them).

#include <windows.h>

#include "common/byte_string.h"

// The system report that the settings dialog shows and checks, through a table
// that tests replace (the mechanism: common/system_calls.h).
struct SystemReportCalls {
    ByteString (*buildReport)(HWND window);
};
extern SystemReportCalls systemReportCalls;

// The window owns the hidden window on which the OpenGL strings are read.
ByteString buildSystemReport(HWND window);

const char* getWindowsName();

struct WindowsVersion {
    ByteString text;
    bool server = false;
};
WindowsVersion getWindowsVersion();

// The three OpenGL lines (no final CR LF) of a temporary context on a hidden window
// owned by the given one, or the OpenGL error line.
ByteString describeOpenGL(HWND window);

// Builds the report and, if it names the generic software renderer, warns in a box
// owned by the dialog. The settings dialog calls it while it builds its pages, on
// the openings for which softwareRendererCheckDue (report_format.h) is true.
void checkSoftwareRenderer(HWND dialog);

// The warning alone, for a report at hand.
void warnIfSoftwareRenderer(HWND owner, const char* report);
