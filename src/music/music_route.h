#pragma once
// When the music starts, and which way it plays.

#include <cstdint>
#include <optional>

#include "host/command_line.h"
#include "host/frame_timer.h"

// Music may start once a path is set, outside the preview, and after any fade-in.
bool musicMayStart(const char* musicPath, RunMode mode, bool blendOnOpen, int32_t layerAlpha);

// Seconds after the first frame at which music may start before the attempt is made.
constexpr float musicDelaySeconds = 2.0f;

// Paths holding either marker go to the external player; the rest play in the MCI window.
bool selectsExternalPlayer(const char* musicPath, const char* marker1, const char* marker2);

// The music's state for one run of the saver: the delay timer, started at the
// first frame on which music may start, the one start attempt, and the one
// hand-over to the shell after MCI errors (MCI reports several for one file).
struct MusicRun {
    std::optional<FrameTimer> delayTimer;
    bool musicStarted = false;
    bool handedToShellAfterError = false;
};
