#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "common/frame_timer.h"
#include "common/system_calls.h"
#include "host/saver.h"
#include "music/music_calls.h"
#include "replaced.h"

namespace {

TEST(SaverObject, StartsWithTheDefaults) {
    const Saver saver(GetModuleHandleA(nullptr), CommandLine{});
    const SaverSettings& settings = saver.settings;
    EXPECT_EQ(settings.showFrameRate, 0);
    EXPECT_EQ(settings.supportPowerDown, 1);
    EXPECT_EQ(settings.showDateTime, 0);
    EXPECT_EQ(settings.frameRateIndex, 3);
    EXPECT_EQ(settings.useDisplayMode, 0);
    EXPECT_EQ(settings.displayWidth, 0);
    EXPECT_EQ(settings.displayHeight, 0);
    EXPECT_EQ(settings.displayBits, 0);
    EXPECT_EQ(settings.displayRefresh, 0);
    EXPECT_EQ(settings.blendOnOpen, 0);
    EXPECT_EQ(settings.blendOnClose, 0);
    EXPECT_EQ(settings.escapeOnly, 0);
    char zeros[MAX_PATH] = {};
    EXPECT_EQ(std::memcmp(settings.musicPath, zeros, MAX_PATH), 0);
    const KeptSettings& kept = saver.kept;
    EXPECT_EQ(kept.setting0, 1);
    EXPECT_EQ(kept.setting3, 1);
    EXPECT_EQ(kept.setting4, 0);
    EXPECT_EQ(kept.setting5, 1.0f);
    EXPECT_EQ(kept.setting12, 0);
    EXPECT_STREQ(kept.text75, "");
    EXPECT_STREQ(kept.text76, "");
    EXPECT_EQ(saver.music.playbackWindow(), nullptr);
}

// A clock that is three seconds further on at every reading, so that the music's
// delay is over at once.
uint32_t jumpingTick = 0;
bool noCounter(int64_t*) { return false; }
uint32_t readJumpingTick() { return jumpingTick += 3000; }

HWND madeUpPlayback = nullptr;
HWND VFWAPIV makeUpPlayback(HWND, HINSTANCE, DWORD, LPCSTR) {
    madeUpPlayback = CreateWindowExA(0, "STATIC", "music", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    return madeUpPlayback;
}

TEST(SaverObject, DestroyingTheObjectClosesTheMusicWindow) {
    Replaced<ClockCalls> clock(clockCalls);
    clockCalls.readFrequency = noCounter;
    clockCalls.readTickCount = readJumpingTick;
    Replaced<decltype(musicCalls.createMciWindow)> playback(musicCalls.createMciWindow, makeUpPlayback);
    auto saver = std::make_unique<Saver>(GetModuleHandleA(nullptr), CommandLine{Windowed});
    std::strcpy(saver->settings.musicPath, "C:\\music\\song.wav");
    saver->music.startWhenDue(false, nullptr);  // starts the delay
    saver->music.startWhenDue(false, nullptr);  // the delay is over: plays
    ASSERT_NE(madeUpPlayback, nullptr);
    EXPECT_EQ(saver->music.playbackWindow(), madeUpPlayback);
    saver.reset();
    EXPECT_FALSE(IsWindow(madeUpPlayback));
}

TEST(FrameTimerOnWindows, MeasuresASleepOnTheRealClock) {
    FrameTimer timer(clockCalls);
    EXPECT_TRUE(timer.useCounter);
    Sleep(50);
    double elapsed = timer.elapsedSeconds();
    EXPECT_GE(elapsed, 0.045);
    EXPECT_LT(elapsed, 0.5);
}

}  // namespace
