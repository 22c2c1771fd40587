#pragma once
// The run's process-wide state: set by the entry point and the saver window, read
// by every subsystem.

#include <windows.h>

#include <cstdint>

#include "saver/run_mode.h"

extern RunMode runMode;
extern HINSTANCE appInstance;
extern int32_t windowWidth;  // outer size for Windowed mode; 0 when not given
extern int32_t windowHeight;
extern HWND saverWindow;  // replaced when the fade-in re-creates the window
