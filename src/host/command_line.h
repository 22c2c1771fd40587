#pragma once
// The screen-saver service's command line: which of the five run modes to enter,
// and the window handle or window size that the switch carries.

#include <cstdint>

#include "saver/run_mode.h"

struct CommandLine {
    RunMode mode = Configure;
    intptr_t window = 0;  // decimal window handle from the switch; 0 is none
    int32_t width = 0;    // from /w WIDTHxHEIGHT; 0 when not given
    int32_t height = 0;
};

// Asked only for a bare /c, whose settings dialog is owned by the foreground window.
using ForegroundWindowQuery = intptr_t (*)();

// Parses the full command line, program name included, as GetCommandLineA returns it.
CommandLine parseCommandLine(const char* commandLine, ForegroundWindowQuery foregroundWindow);
