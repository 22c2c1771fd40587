#include "common/frame_timer.h"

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

void paceFrame(FrameTimer& pacingTimer, int32_t frameRateIndex) {
    float elapsed = float(pacingTimer.elapsedSeconds());
    float interval = frameInterval(frameRateIndex);
    if (frameRateIndex < unlimitedFrameRateIndex && elapsed < interval) {
        pacingTimer.clock->sleep(uint32_t(interval * 1000.0f - elapsed * 1000.0f));
        while (pacingTimer.elapsedSeconds() < interval) pacingTimer.clock->sleep(0);
    }
    pacingTimer.restart();
}
