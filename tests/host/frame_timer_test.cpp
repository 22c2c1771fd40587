#include "common/frame_timer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

// A scripted clock: a microsecond performance counter and a tick count that
// follows it, unless a test makes them disagree or fail.
struct FakeClock {
    bool hasCounter = true;
    bool counterFails = false;
    int64_t frequency = 1000000;
    int64_t counter = 0;
    uint32_t tick = 0;
    std::vector<uint32_t> sleeps;

    void advanceMicroseconds(int64_t microseconds) {
        int64_t before = counter / 1000;
        counter += microseconds;
        tick += uint32_t(counter / 1000 - before);
    }
};
FakeClock fake;

bool fakeFrequency(int64_t* frequency) {
    if (!fake.hasCounter) return false;
    *frequency = fake.frequency;
    return true;
}
bool fakeCounter(int64_t* count) {
    if (!fake.hasCounter || fake.counterFails) return false;
    *count = fake.counter;
    return true;
}
uint32_t fakeTick() { return fake.tick; }
void fakeSleep(uint32_t milliseconds) {
    fake.sleeps.push_back(milliseconds);
    fake.advanceMicroseconds(milliseconds == 0 ? 50 : int64_t(milliseconds) * 1000);
}

const ClockCalls fakeClock = {fakeFrequency, fakeCounter, fakeTick, fakeSleep};

class FrameTimerTest : public testing::Test {
protected:
    void SetUp() override { fake = FakeClock(); }
};

TEST_F(FrameTimerTest, WithoutACounterEveryMeasurementIsWholeTicks) {
    fake.hasCounter = false;
    FrameTimer timer(fakeClock);
    EXPECT_FALSE(timer.useCounter);
    fake.advanceMicroseconds(1234567);
    EXPECT_DOUBLE_EQ(timer.elapsedSeconds(), 1234 * double(0.001f));
}

TEST_F(FrameTimerTest, ZeroFrequencyMeansNoCounter) {
    fake.frequency = 0;
    FrameTimer timer(fakeClock);
    EXPECT_FALSE(timer.useCounter);
    fake.advanceMicroseconds(20000);
    EXPECT_DOUBLE_EQ(timer.elapsedSeconds(), 20 * double(0.001f));
}

TEST_F(FrameTimerTest, CounterGivesFullResolution) {
    FrameTimer timer(fakeClock);
    EXPECT_TRUE(timer.useCounter);
    fake.advanceMicroseconds(1234567);
    EXPECT_DOUBLE_EQ(timer.elapsedSeconds(), 1.234567);
    timer.restart();
    fake.advanceMicroseconds(250);
    EXPECT_DOUBLE_EQ(timer.elapsedSeconds(), 0.00025);
}

TEST_F(FrameTimerTest, ACounterThatFailsLaterIsAbandonedForGood) {
    FrameTimer timer(fakeClock);
    fake.advanceMicroseconds(1500);
    fake.counterFails = true;
    EXPECT_DOUBLE_EQ(timer.elapsedSeconds(), 1 * double(0.001f));
    EXPECT_FALSE(timer.useCounter);
    fake.counterFails = false;
    fake.advanceMicroseconds(2000);
    EXPECT_DOUBLE_EQ(timer.elapsedSeconds(), 3 * double(0.001f));
    timer.restart();
    EXPECT_FALSE(timer.useCounter);
}

TEST_F(FrameTimerTest, ACounterJumpUsesTheTicksForThatMeasurementOnly) {
    FrameTimer timer(fakeClock);
    fake.advanceMicroseconds(100000);
    fake.counter += 501000;  // the counter leaps ahead of the tick count
    EXPECT_DOUBLE_EQ(timer.elapsedSeconds(), 100 * double(0.001f));
    EXPECT_TRUE(timer.useCounter);

    fake.counter -= 501000;
    fake.advanceMicroseconds(200);
    EXPECT_DOUBLE_EQ(timer.elapsedSeconds(), 0.1002);

    fake.counter += 499000;  // within 500 ms the counter is believed
    EXPECT_DOUBLE_EQ(timer.elapsedSeconds(), 0.5992);
}

TEST_F(FrameTimerTest, CounterBeyond32BitsMeasuresWholeMilliseconds) {
    fake.frequency = 10000000000;  // a frequency above 32 bits
    FrameTimer timer(fakeClock);
    fake.counter += 12345678901;  // 1.2345678901 s at that frequency
    fake.tick += 1234;
    EXPECT_DOUBLE_EQ(timer.elapsedSeconds(), 1234 * double(0.001f));

    fake = FakeClock();
    FrameTimer slow(fakeClock);
    fake.counter += int64_t(1) << 32;  // a delta above 32 bits at a 1 MHz counter
    fake.tick += 4294967;
    EXPECT_DOUBLE_EQ(slow.elapsedSeconds(), 4294967 * double(0.001f));
}

TEST_F(FrameTimerTest, TickCountWrapIsHarmless) {
    fake.hasCounter = false;
    fake.tick = 0xFFFFFF00u;
    FrameTimer timer(fakeClock);
    fake.tick += 0x200;  // wraps past zero
    EXPECT_DOUBLE_EQ(timer.elapsedSeconds(), 0x200 * double(0.001f));
}

TEST(FrameInterval, FollowsTheTargetRates) {
    EXPECT_EQ(frameInterval(0), 0.1f);
    EXPECT_EQ(frameInterval(1), 0.05f);
    EXPECT_EQ(frameInterval(2), 1.0f / 30);
    EXPECT_EQ(frameInterval(3), 1.0f / 60);
    EXPECT_EQ(frameInterval(4), 0.01f);
    EXPECT_EQ(frameInterval(-7), 0.1f);
    EXPECT_EQ(frameInterval(5), 0.0f);
    EXPECT_EQ(frameInterval(99), 0.0f);
}

TEST(FrameRateOnBattery, IsAtMostThirty) {
    const std::pair<int32_t, int32_t> cases[] = {{-7, -7}, {0, 0}, {1, 1}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {99, 2}};
    for (auto [index, onBattery] : cases) EXPECT_EQ(frameRateIndexOnBattery(index), onBattery) << index;
}

// The main loop as the host runs it, on the scripted clock: it waits as the
// pacing tells it, each wait ending lateMicroseconds after the time asked for,
// then draws a frame that takes drawMicroseconds. What it did is recorded.
struct PacedRun {
    std::vector<double> waits;         // seconds asked for, in order
    std::vector<int64_t> frameStarts;  // microseconds on the counter
    int64_t lateMicroseconds = 0;
    int64_t drawMicroseconds = 1000;

    void wait(double seconds) {
        waits.push_back(seconds);
        fake.advanceMicroseconds(int64_t(std::ceil(seconds * 1e6)) + lateMicroseconds);
    }
    // Runs the frames given; untilChange answers for the effect.
    template <class UntilChange>
    void runFrames(FramePacing& pacing, float interval, size_t frames, UntilChange untilChange) {
        while (frameStarts.size() < frames) {
            const double seconds = pacing.secondsToWait(interval, untilChange());
            if (seconds > 0) {
                wait(seconds);
                continue;
            }
            pacing.startFrame(interval);
            frameStarts.push_back(fake.counter);
            fake.advanceMicroseconds(drawMicroseconds);
        }
    }
};

constexpr double dueNow = 0.0;

TEST_F(FrameTimerTest, TheWaitCoversTheIntervalInOneWaitAFrame) {
    struct Case {
        int32_t frameRateIndex;
        int64_t lateMicroseconds;  // how late the system ends each wait
        size_t framesInASecond;
    };
    // A second of frames at 60 and 10 a second (and at 10 for a damaged
    // index), with waits that end on time and waits that each end a
    // millisecond late, as Wine's do.
    const Case cases[] = {{3, 0, 60}, {3, 1000, 60}, {0, 0, 10}, {0, 1000, 10}, {-3, 0, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "index " << c.frameRateIndex << ", " << c.lateMicroseconds << " us late");
        fake = FakeClock();
        const float interval = frameInterval(c.frameRateIndex);
        FramePacing pacing(fakeClock);
        PacedRun run;
        run.lateMicroseconds = c.lateMicroseconds;
        run.runFrames(pacing, interval, c.framesInASecond, [] { return dueNow; });

        // No busy loop: one wait before each frame, for all of the time left.
        EXPECT_EQ(run.waits.size(), c.framesInASecond);
        const double timeLeft = interval - double(run.drawMicroseconds + c.lateMicroseconds) / 1e6;
        for (double wait : run.waits) EXPECT_GT(wait, timeLeft - 1e-6);
        EXPECT_TRUE(fake.sleeps.empty());
        // The last frame of the second starts at its end; each came an interval
        // after the one before, or as much less as the wait before came late.
        EXPECT_NEAR(double(run.frameStarts.back()), 1e6, double(c.lateMicroseconds) + 2);
        for (size_t i = 1; i < run.frameStarts.size(); ++i) {
            const int64_t gap = run.frameStarts[i] - run.frameStarts[i - 1];
            EXPECT_GE(gap, int64_t(interval * 1e6) - c.lateMicroseconds - 1) << "frame " << i;
            EXPECT_LE(gap, int64_t(interval * 1e6) + c.lateMicroseconds + 1) << "frame " << i;
        }
    }
}

TEST_F(FrameTimerTest, TheFirstFrameWaitsAWholeInterval) {
    FramePacing pacing(fakeClock);
    EXPECT_DOUBLE_EQ(pacing.secondsToWait(0.1f, dueNow), double(0.1f));
}

TEST_F(FrameTimerTest, FrameTimesWithNothingNewArePassedOverInOneWait) {
    // 60 frame times a second, a change 40 ms after each frame: the change
    // waits for the first frame time after it, the third, as it did when every
    // frame was drawn.
    FramePacing pacing(fakeClock);
    PacedRun run;
    int64_t nextChange = 40000;
    run.runFrames(pacing, 1.0f / 60, 19, [&] {
        if (fake.counter < nextChange) return double(nextChange - fake.counter) / 1e6;
        nextChange = fake.counter + run.drawMicroseconds + 40000;
        return dueNow;
    });
    for (size_t i = 0; i < run.frameStarts.size(); ++i)
        EXPECT_NEAR(double(run.frameStarts[i]), double(i + 1) * 50000, 3.0) << "frame " << i;
    EXPECT_EQ(run.waits.size(), run.frameStarts.size()) << "one wait over the frame times passed over";
}

TEST_F(FrameTimerTest, AWaitEndedEarlyGoesOnForWhatIsLeft) {
    FramePacing pacing(fakeClock);
    const float interval = 0.125f;
    ASSERT_DOUBLE_EQ(pacing.secondsToWait(interval, dueNow), 0.125);
    fake.advanceMicroseconds(30000);  // a message woke the loop
    EXPECT_DOUBLE_EQ(pacing.secondsToWait(interval, dueNow), 0.095);
    fake.advanceMicroseconds(95000);
    EXPECT_LE(pacing.secondsToWait(interval, dueNow), 0.0);
}

TEST_F(FrameTimerTest, SlowFramesAreNotDelayedNorMadeUp) {
    FramePacing pacing(fakeClock);
    PacedRun run;
    run.drawMicroseconds = 150000;
    run.runFrames(pacing, 0.1f, 6, [] { return dueNow; });
    EXPECT_EQ(run.waits.size(), 1u) << "only the first frame waits";
    for (size_t i = 1; i < run.frameStarts.size(); ++i) EXPECT_EQ(run.frameStarts[i] - run.frameStarts[i - 1], 150000);
}

TEST_F(FrameTimerTest, WithoutPacingAFrameWaitsOnlyForAChange) {
    FramePacing pacing(fakeClock);
    EXPECT_LE(pacing.secondsToWait(0.0f, dueNow), 0.0);
    EXPECT_DOUBLE_EQ(pacing.secondsToWait(0.0f, 0.05), 0.05);
    EXPECT_EQ(pacing.secondsToWait(0.0f, HUGE_VAL), HUGE_VAL) << "nothing due: until a message comes";
    EXPECT_EQ(pacing.secondsToWait(1.0f / 60, HUGE_VAL), HUGE_VAL);
}

}  // namespace
