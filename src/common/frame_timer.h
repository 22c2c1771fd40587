#pragma once
// FrameTimer: elapsed wall-clock seconds on the performance counter, falling back
// to the millisecond tick count when there is no counter, when a counter call fails
// (for good), or when the counter disagrees with the tick count by more than 500 ms
// (for that one measurement). Also the frame pacing that holds the main loop to
// the chosen target frame rate.

#include <cstdint>

// The clock calls that a timer reads. The Windows build passes clockCalls, the
// system's clock; tests pass a clock of their own.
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
// The target on battery power or battery saver: at most 30 frames a second.
int32_t frameRateIndexOnBattery(int32_t frameRateIndex);

// The main loop's frame times: a frame is due an interval after the one before
// (the first an interval after the pacing starts), and a frame time at which the
// picture would not change is passed over. The caller waits as told, handles
// whatever woke it early, and asks again.
class FramePacing {
public:
    explicit FramePacing(const ClockCalls& clock) : timer_(clock) {}

    // Seconds to wait from now for the next frame: the first frame time at which
    // untilChange seconds from now have passed (without pacing, interval 0, that
    // moment itself). 0 or less: the frame starts now.
    double secondsToWait(float interval, double untilChange);
    // The frame starts now; the next is timed from here. A wait that ended late
    // shortens the next interval by as much, so the frames keep the target rate.
    void startFrame(float interval);

private:
    FrameTimer timer_;
    double late_ = 0;      // how late the last frame started after its frame time
    bool waited_ = false;  // the coming frame was waited for
};
