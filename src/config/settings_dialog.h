#pragma once
// The tabbed settings dialog (resource 2003) and its pages share one procedure,
// which hands every message to the saver object's handleSettingsMessage.

#include <windows.h>

#include "vivarell_version.h"

constexpr int settingsDialogId = 2003;
constexpr double productVersion = VIVARELL_VERSION_NUMBER;

// Posted by the dialog to itself once, to build its pages.
constexpr UINT UM_BUILDPAGES = WM_USER + 172;

INT_PTR CALLBACK settingsDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The main dialog's one-time initialisation has run (once per process).
extern bool dialogInitialized;
// The control whose tooltip context help has raised, or null.
extern HWND helpControl;
