#pragma once
// FrameTimer: elapsed wall-clock seconds on the performance counter, falling back
// to the millisecond tick count when there is no counter, when a counter call fails
// (for good), or when the counter disagrees with the tick count by more than 500 ms
// (for that one measurement). Also the frame pacing that holds the main loop to
// the chosen target frame rate.

#include <cstdint>

// The clock calls that a timer reads. The Windows build passes clockCalls
// (common/system_calls.h); tests pass a clock of their own.
struct ClockCalls {
    bool (*readFrequency)(int64_t* frequency);
    bool (*readCounter)(int64_t* count);
    uint32_t (*readTickCount)();
    void (*sleep)(uint32_t milliseconds);
};

class FrameTimer {
public:
    explicit FrameTimer(const ClockCalls& clock);
    void restart();
    double elapsedSeconds();

    const ClockCalls* clock;
    int64_t frequency = 0;
    int64_t startCount = 0;
    uint32_t startTick = 0;
    bool useCounter = false;
    int64_t nowCount = 0;
    int64_t countDelta = 0;
    uint32_t tickDelta = 0;
};

// Index 5 and above: no pacing; a negative index paces like index 0.
constexpr int32_t unlimitedFrameRateIndex = 5;
float frameInterval(int32_t frameRateIndex);

// Waits until the frame interval of frameRateIndex has passed since the previous
// call, then restarts the timer. The first call after the timer is created waits
// a whole interval.
void paceFrame(FrameTimer& pacingTimer, int32_t frameRateIndex);
