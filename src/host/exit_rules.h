#pragma once
// Which user input ends the saver, by run mode and settings, and how a close
// request is answered: at once within the grace period after the window was
// created, after the password check later, and not at all when no input asked.

#include <cstdint>

#include "host/command_line.h"

enum class InputEvent {
    Deactivated,      // WM_ACTIVATE or WM_ACTIVATEAPP with wParam 0
    KeyOrButtonDown,  // WM_KEYDOWN and the left, right and middle buttons
    EscapeReleased,   // WM_KEYUP of the Escape key
    MouseMoved,
};

enum class InputResponse {
    None,
    RequestClose,  // set closeRequested and post WM_CLOSE to the window
    Quit,          // PostQuitMessage(0)
};

struct ExitRules {
    RunMode mode = Configure;
    bool escapeOnly = false;
    bool passwordDialogOpen = false;
    // Mouse moves to a new position; the sixth one ends a full-screen saver.
    int32_t lastMouseX = -1;
    int32_t lastMouseY = -1;
    int32_t mouseMoveCount = 0;

    // x and y are used for MouseMoved only.
    InputResponse respond(InputEvent event, int32_t x = 0, int32_t y = 0);
};

constexpr uint32_t passwordGraceSeconds = 3;

enum class CloseDecision { Ignore, DestroyNow, AskPassword };

// The answer to WM_CLOSE of a full-screen saver. Tick arithmetic is unsigned
// 32-bit, so a wrap of the tick count is harmless.
CloseDecision decideClose(bool closeRequested, bool passwordDialogOpen, uint32_t nowTick, uint32_t createTick);
