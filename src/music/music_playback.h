#pragma once
// Music while the saver runs: the chosen file plays once, a little after the saver
// appears, in a hidden MCI window or, for playlists, in the external player. The
// external player is closed again and its one setting restored at exit.

#include <windows.h>

#include <vfw.h>

#include <optional>

#include "common/frame_timer.h"

// The calls that tests replace to see where the music went.
struct MusicFunctions {
    HINSTANCE(WINAPI* shellExecute)(HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory,
                                    INT showCommand);
    HWND(VFWAPIV* createMciWindow)(HWND parent, HINSTANCE instance, DWORD style, LPCSTR file);
};
extern MusicFunctions musicFunctions;

// The process-wide state of the music: the delay timer, started at the first frame
// on which music may start, the one start attempt of the process, and the one
// hand-over to the shell after MCI errors (MCI reports several for one file).
struct MusicRun {
    std::optional<FrameTimer> delayTimer;
    bool musicStarted = false;
    bool handedToShellAfterError = false;
};
extern MusicRun musicRun;
