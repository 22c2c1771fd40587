#pragma once
// The saver window of the Preview, FullScreen and Windowed modes: its process-wide
// state, the run that owns it, and the steps around the main loop.

#include <windows.h>

#include <cstdint>
#include <optional>

#include "common/frame_timer.h"
#include "common/scoped_handles.h"
#include "host/exit_rules.h"
#include "saver/run_state.h"

constexpr const char* saverClassName = "WindowsScreenSaverClass";
constexpr UINT passwordCheckMessage = 0x8000;

extern DWORD windowCreateTick;  // GetTickCount at the last WM_CREATE: the grace period starts there
extern bool closeRequested;     // user input asked a full-screen saver to end; cleared when a run starts
extern ExitRules exitRules;     // the input rules and their state (password dialog, mouse moves); fresh each run

// What the main loop holds for the current saver window, and the timers of this
// run: each starts at its first use, so every run starts them afresh.
struct SaverRun {
    HWND parent;
    int showCommand;
    WindowDc dc;
    std::optional<FrameTimer> pacingTimer;
    std::optional<FrameTimer> fadeTimer;
};

void runSaver(HWND parent, int showCommand);
LRESULT CALLBACK saverWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Applies the display mode of the settings, or with four zeros restores the registry
// mode. A refusal has been shown to the user when it returns false.
bool switchDisplayMode(int32_t width, int32_t height, int32_t bits, int32_t refresh);

// Fading in: prepareFade right after the window is created, fadeStep once per frame
// while blendOnOpen is set and the opacity is below 255. When the fade completes,
// fadeStep replaces the layered window by an ordinary one and moves run.dc to it;
// it returns false when that replacement fails (after telling the user).
void prepareFade();
bool fadeStep(SaverRun& run);
void removeLayeredStyle(HWND window);
