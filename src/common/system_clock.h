#pragma once
// The Windows clock: the performance counter, the tick count and Sleep. Tests may
// replace a member to make the clock jump or fail for the timers that read it.

#include "common/frame_timer.h"

extern ClockFunctions systemClock;
