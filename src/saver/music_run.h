#pragma once

#include <optional>

#include "common/frame_timer.h"

// The music's state for one run of the saver: the delay timer, started at the
// first frame on which music may start, the one start attempt, and the one
// hand-over to the shell after MCI errors (MCI reports several for one file).
struct MusicRun {
    std::optional<FrameTimer> delayTimer;
    bool musicStarted = false;
    bool handedToShellAfterError = false;
};
