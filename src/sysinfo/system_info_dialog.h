#pragma once
// The about page's "System Info" box: the system report, built when asked for, in
// a small modal dialog whose read-only text can be selected and copied.

#include <windows.h>

// Returns when the user closes the box (IDOK for the Close button, IDCANCEL for
// Escape or the title bar), or -1 when the dialog could not be created.
INT_PTR showSystemInfo(HWND owner);
