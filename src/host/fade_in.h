#pragma once
// The fade-in of the saver window: a layered window whose opacity rises from 1
// to fully opaque over about four seconds (host/fade.h). Then the run replaces
// it by an ordinary window, which draws faster.

#include <windows.h>

#include <cstdint>
#include <optional>

#include "common/frame_timer.h"

class FadeIn {
public:
    // Right after the layered window is made: it starts all but transparent.
    // Where Windows has no layered windows there is no fade.
    void begin(HWND window);
    // While it fades, music waits and each frame takes a step.
    bool fading() const { return fading_; }
    // One step of a frame while fading; true when this step made the window opaque
    // and the fade is over.
    bool step(HWND window);

private:
    bool fading_ = false;
    std::optional<FrameTimer> timer_;  // started by the first step
};
