#include "common/frame_timer.h"

#include <cmath>

namespace {

// 0.001 as the 32-bit float the measurements are scaled with.
constexpr float millisecondsToSeconds = 0.001f;

}  // namespace

FrameTimer::FrameTimer(const ClockCalls& clockCalls) : clock(&clockCalls) {
    useCounter = clock->readFrequency(&frequency) && frequency > 0;
    startTick = clock->readTickCount();
    if (useCounter) useCounter = clock->readCounter(&startCount);
}

void FrameTimer::restart() {
    startTick = clock->readTickCount();
    if (useCounter) useCounter = clock->readCounter(&startCount);
}

double FrameTimer::elapsedSeconds() {
    tickDelta = clock->readTickCount() - startTick;
    double tickSeconds = double(tickDelta) * double(millisecondsToSeconds);
    if (!useCounter) return tickSeconds;
    if (!clock->readCounter(&nowCount)) {
        useCounter = false;
        return tickSeconds;
    }
    // Wrapping arithmetic, as the machine does it, where a huge counter overflows.
    countDelta = int64_t(uint64_t(nowCount) - uint64_t(startCount));
    int64_t counterMs64 = int64_t(uint64_t(countDelta) * 1000u) / frequency;
    int32_t counterMs = int32_t(uint32_t(uint64_t(counterMs64)));
    int32_t disagreement = int32_t(uint32_t(counterMs) - tickDelta);
    if (disagreement > 500 || disagreement < -500) return tickSeconds;
    if ((uint64_t(countDelta) >> 32) != 0 || (uint64_t(frequency) >> 32) != 0)
        return double(counterMs) * double(millisecondsToSeconds);
    return double(uint32_t(countDelta)) / double(uint32_t(frequency));
}

float frameInterval(int32_t frameRateIndex) {
    static const float intervals[] = {0.1f, 0.05f, 1.0f / 30.0f, 1.0f / 60.0f, 0.01f};
    if (frameRateIndex < 0) frameRateIndex = 0;
    return frameRateIndex < unlimitedFrameRateIndex ? intervals[frameRateIndex] : 0.0f;
}

int32_t frameRateIndexOnBattery(int32_t frameRateIndex) {
    constexpr int32_t thirtyFramesIndex = 2;
    return frameRateIndex > thirtyFramesIndex ? thirtyFramesIndex : frameRateIndex;
}

double FramePacing::secondsToWait(float interval, double untilChange) {
    const double now = timer_.elapsedSeconds();
    double due = interval > 0 ? double(interval) - late_ : 0.0;
    const double change = now + untilChange;
    if (untilChange > 0 && change > due)
        due = interval > 0 ? due + std::ceil((change - due) / double(interval)) * double(interval) : change;
    const double wait = due - now;
    if (wait > 0) waited_ = true;
    return wait;
}

void FramePacing::startFrame(float interval) {
    const double now = timer_.elapsedSeconds();
    const double first = double(interval) - late_;
    // Only a wait that overslept is made up; a slow frame is not.
    late_ = waited_ && interval > 0 && now > first ? std::fmod(now - first, double(interval)) : 0.0;
    waited_ = false;
    timer_.restart();
}
