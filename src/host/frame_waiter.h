#pragma once
// FrameWaiter: the main loop's waits between frames, which end early when a
// message or input arrives for the thread. It waits on a high-resolution
// waitable timer where Windows has one (Windows 10 1803 and later); elsewhere on
// the message wait's own time-out, with the system timer at 1 ms resolution for
// as long as the waiter lives, so that a wait of 14 ms does not become 15.6 or
// 31.2.

#include <windows.h>

#include "common/scoped_handles.h"

class FrameWaiter {
public:
    FrameWaiter();
    ~FrameWaiter();
    FrameWaiter(const FrameWaiter&) = delete;
    FrameWaiter& operator=(const FrameWaiter&) = delete;

    // Waits the seconds given (HUGE_VAL: until a message comes); false when a
    // message or input came first.
    bool wait(double seconds);
    bool highResolution() const { return bool(timer_); }

private:
    ScopedKernelObject timer_;
    bool resolutionHeld_ = false;
};
