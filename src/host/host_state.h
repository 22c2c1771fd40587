#pragma once
// The host's process-wide state: set by the entry point, read by the saver window.

#include <windows.h>

#include <cstdint>

#include "host/command_line.h"

extern RunMode runMode;
extern HINSTANCE appInstance;
extern int32_t windowWidth;   // outer size for Windowed mode; 0 when not given
extern int32_t windowHeight;
