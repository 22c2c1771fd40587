#pragma once
// The tabbed settings dialog (resource 2003) and its pages share one procedure.

#include <windows.h>

constexpr int settingsDialogId = 2003;

INT_PTR CALLBACK settingsDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
