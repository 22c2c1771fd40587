#include "common/frame_timer.h"

#include <gtest/gtest.h>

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

// Runs frames that each take drawMicroseconds to draw; returns the frames that
// start within one simulated second after the first.
int framesInOneSecond(int32_t frameRateIndex, int64_t drawMicroseconds) {
    FrameTimer pacing(fakeClock);
    paceFrame(pacing, frameRateIndex);
    int64_t start = fake.counter;
    int frames = 0;
    while (fake.counter - start < 1000000) {
        fake.advanceMicroseconds(drawMicroseconds);
        fake.sleeps.clear();
        paceFrame(pacing, frameRateIndex);
        ++frames;
    }
    return frames;
}

TEST_F(FrameTimerTest, SixtyFramesPerSecondWithShortFrames) {
    int frames = framesInOneSecond(3, 5000);
    EXPECT_GE(frames, 59);
    EXPECT_LE(frames, 61);
    // Each wait sleeps the bulk of the remaining 11.67 ms, then spins in zero sleeps.
    ASSERT_FALSE(fake.sleeps.empty());
    EXPECT_EQ(fake.sleeps.front(), 11u);
    for (size_t i = 1; i < fake.sleeps.size(); ++i) EXPECT_EQ(fake.sleeps[i], 0u);
}

TEST_F(FrameTimerTest, SlowFramesAreNotDelayed) {
    FrameTimer pacing(fakeClock);
    paceFrame(pacing, 0);
    for (int frame = 0; frame < 10; ++frame) {
        fake.advanceMicroseconds(150000);
        fake.sleeps.clear();
        paceFrame(pacing, 0);
        EXPECT_TRUE(fake.sleeps.empty());
    }
}

TEST_F(FrameTimerTest, UnlimitedRateNeverSleepsButRestarts) {
    FrameTimer pacing(fakeClock);
    for (int32_t index : {5, 6}) {
        fake.sleeps.clear();
        fake.advanceMicroseconds(300);
        paceFrame(pacing, index);
        EXPECT_TRUE(fake.sleeps.empty());
        EXPECT_EQ(pacing.startCount, fake.counter);
    }
}

TEST_F(FrameTimerTest, NegativeIndexPacesLikeTenFramesPerSecond) { EXPECT_EQ(framesInOneSecond(-3, 1000), 10); }

TEST_F(FrameTimerTest, TheFirstFrameWaitsAFullInterval) {
    FrameTimer pacing(fakeClock);
    int64_t created = fake.counter;
    paceFrame(pacing, 0);
    EXPECT_GE(fake.counter - created, 100000);
    EXPECT_LT(fake.counter - created, 100100);
    EXPECT_EQ(fake.sleeps.front(), 100u);
}

}  // namespace
