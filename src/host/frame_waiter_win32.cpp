#include "host/frame_waiter.h"

#include <mmsystem.h>

#include <cmath>

#include "common/system_calls.h"

PacingCalls pacingCalls = {SetWaitableTimer, MsgWaitForMultipleObjectsEx, timeBeginPeriod, timeEndPeriod};

namespace {

constexpr DWORD highResolutionTimer = 0x00000002;  // CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
constexpr UINT finestTimerPeriod = 1;              // milliseconds
constexpr double longestTimedWait = 3600.0;        // seconds; longer waits end on a message only

HANDLE createHighResolutionTimer() {
    // Windows before 10 1803 refuses the flag; before Vista there is no call.
    if (optionalCalls.CreateWaitableTimerExW == nullptr) return nullptr;
    return optionalCalls.CreateWaitableTimerExW(nullptr, nullptr, highResolutionTimer, TIMER_ALL_ACCESS);
}

}  // namespace

FrameWaiter::FrameWaiter() : timer_(createHighResolutionTimer()) {
    if (!timer_) resolutionHeld_ = pacingCalls.beginTimerPeriod(finestTimerPeriod) == TIMERR_NOERROR;
}

FrameWaiter::~FrameWaiter() {
    if (resolutionHeld_) pacingCalls.endTimerPeriod(finestTimerPeriod);
}

bool FrameWaiter::wait(double seconds) {
    // MWMO_INPUTAVAILABLE: input already queued, though seen, ends the wait too.
    const DWORD wakeMask = QS_ALLINPUT, flags = MWMO_INPUTAVAILABLE;
    DWORD result;
    if (!(seconds < longestTimedWait)) {
        result = pacingCalls.waitForMessages(0, nullptr, INFINITE, wakeMask, flags);
    } else if (timer_) {
        // Negative: relative, in 100 ns units; rounded up, so never short.
        LARGE_INTEGER due;
        due.QuadPart = -LONGLONG(std::ceil(seconds * 1e7));
        const HANDLE timer = timer_.get();
        if (!pacingCalls.setWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE)) return true;
        result = pacingCalls.waitForMessages(1, &timer, INFINITE, wakeMask, flags);
    } else {
        const DWORD milliseconds = DWORD(std::ceil(seconds * 1000.0));
        result = pacingCalls.waitForMessages(0, nullptr, milliseconds, wakeMask, flags);
    }
    const DWORD messageCame = timer_ && seconds < longestTimedWait ? WAIT_OBJECT_0 + 1 : WAIT_OBJECT_0;
    return result != messageCame;
}
