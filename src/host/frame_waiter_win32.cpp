#include "host/frame_waiter.h"

#include <mmsystem.h>

#include <cmath>

#include "host/host_calls.h"

PacingCalls pacingCalls = {SetWaitableTimer, MsgWaitForMultipleObjectsEx, timeBeginPeriod, timeEndPeriod};

namespace {

constexpr DWORD highResolutionTimer = 0x00000002;  // CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
constexpr UINT finestTimerPeriod = 1;              // milliseconds
constexpr double longestTimedWait = 3600.0;        // seconds; longer waits end on a message only

HANDLE createHighResolutionTimer() {
    // Windows before 10 1803 refuses the flag; before Vista there is no call.
    if (hostOptionalCalls.CreateWaitableTimerExW == nullptr) return nullptr;
    return hostOptionalCalls.CreateWaitableTimerExW(nullptr, nullptr, highResolutionTimer, TIMER_ALL_ACCESS);
}

}  // namespace

FrameWaiter::FrameWaiter() : timer_(createHighResolutionTimer()) {
    if (!timer_) resolutionHeld_ = pacingCalls.beginTimerPeriod(finestTimerPeriod) == TIMERR_NOERROR;
}

FrameWaiter::~FrameWaiter() {
    if (resolutionHeld_) pacingCalls.endTimerPeriod(finestTimerPeriod);
}

bool FrameWaiter::wait(double seconds) {
    const HANDLE timer = timer_.get();
    DWORD handles = 0, milliseconds = INFINITE;
    if (seconds < longestTimedWait) {
        // Negative: relative, in 100 ns units. Rounded up, so never short.
        LARGE_INTEGER due;
        due.QuadPart = -LONGLONG(std::ceil(seconds * 1e7));
        if (timer_ && pacingCalls.setWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE))
            handles = 1;
        else
            milliseconds = DWORD(std::ceil(seconds * 1000.0));
    }
    // MWMO_INPUTAVAILABLE: input already queued, though seen, ends the wait too.
    const DWORD result = pacingCalls.waitForMessages(handles, &timer, milliseconds, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    return result != WAIT_OBJECT_0 + handles;
}
