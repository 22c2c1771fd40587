#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/monitors.h"
#include "common/system_calls.h"
#include "host/host_calls.h"
#include "host/saver_run.h"
#include "message_box_recorder.h"
#include "music/music_calls.h"
#include "music/music_player.h"
#include "replaced.h"
#include "settings_key.h"

namespace {

// The display powers up again this long after it went down, posted as the system would.
constexpr UINT darkMilliseconds = 400;
HWND poweredDownWindow = nullptr;
bool poweredUp = false;

UINT_PTR powerUpTimer = 0, giveUpTimer = 0;

void CALLBACK powerUp(HWND, UINT, UINT_PTR, DWORD) {
    KillTimer(nullptr, powerUpTimer);
    poweredUp = true;
    PostMessageA(poweredDownWindow, WM_SYSCOMMAND, SC_MONITORPOWER, -1);
}

// Ends a run that never woke up, so that the test fails instead of waiting for ever.
void CALLBACK giveUp(HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(0); }

// A clock that moves only when it is read (a millisecond a reading) or waited
// on, so that a run's timing is the same every time; the waits are recorded. A
// wait ends at once when a message is queued, as the system's does.
uint32_t fakeTick = 0;
std::vector<uint32_t> sleeps;
bool noCounter(int64_t*) { return false; }
uint32_t readFakeTick() { return ++fakeTick; }
DWORD WINAPI waitFakeTime(DWORD count, const HANDLE*, DWORD milliseconds, DWORD, DWORD) {
    MSG queued;
    if (PeekMessageA(&queued, nullptr, 0, 0, PM_NOREMOVE)) return WAIT_OBJECT_0 + count;
    sleeps.push_back(milliseconds);
    fakeTick += milliseconds;
    return WAIT_TIMEOUT;
}

// While armed, no saver window can be created.
bool refuseSaverWindows = false;
LRESULT CALLBACK refuseSaverWindow(int code, WPARAM wParam, LPARAM lParam) {
    char className[64] = {};
    if (code == HCBT_CREATEWND && refuseSaverWindows) {
        GetClassNameA(HWND(wParam), className, sizeof className);
        if (std::string(className) == saverClassName) return 1;
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The order in which windows are shown, hidden and destroyed.
// The virtual screen that the monitor calls report while a test puts it in place.
PixelRect madeUpScreen = {};
PixelRect reportMadeUpScreen() { return madeUpScreen; }

struct WindowEvent {
    HWND window;
    UINT message;
    WPARAM wParam;
};
std::vector<WindowEvent> windowEvents;
LRESULT CALLBACK recordWindowEvent(int code, WPARAM wParam, LPARAM lParam) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && (call->message == WM_SHOWWINDOW || call->message == WM_DESTROY))
        windowEvents.push_back({call->hwnd, call->message, call->wParam});
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The window's opacity as the system shows it: a window that is not layered
// (any more) is opaque.
int32_t opacityOf(HWND window) {
    BYTE alpha = 255;
    DWORD flags = 0;
    if ((GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_LAYERED) == 0 ||
        !GetLayeredWindowAttributes(window, nullptr, &alpha, &flags))
        return 255;
    return alpha;
}

// An effect that counts the host's calls and can be told to fail or to post input.
class ScriptedEffect : public Effect {
public:
    bool start(HWND window, HDC dc, RunMode, const SaverSettings&) override {
        ++initializations;
        sawDc = dc != nullptr;
        firstWindow = window;
        refuseSaverWindows = refuseReplacement;
        return !failInitialize;
    }
    bool attachWindow(HWND, HDC) override {
        attachedAtFrame = frames + 1;  // the frame drawn right after
        return true;
    }
    bool drawFrame(HWND window, HDC) override {
        ++frames;
        frameTicks.push_back(fakeTick);
        invalidated = false;
        nextChangeTick = fakeTick + changeMilliseconds;
        if (frames == exposeAtFrame) InvalidateRect(window, nullptr, FALSE);
        if (frames == powerNewsAtFrame) SendMessageA(window, WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, powerNews);
        opacities.push_back(opacityOf(window));
        RECT area = {};
        GetWindowRect(window, &area);
        windowAreas.push_back(area);
        if (frames == displayChangeAtFrame) {
            madeUpScreen = displayChangedTo;
            PostMessageA(window, WM_DISPLAYCHANGE, 32, MAKELPARAM(displayChangedTo.width(), displayChangedTo.height()));
        }
        if (frames >= moveMouseFromFrame) PostMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(frames, frames));
        if (frames == escapeAtFrame) PostMessageA(window, WM_KEYUP, VK_ESCAPE, 0);
        if (powerDownAtFrame > 0 && frames > powerDownAtFrame && !poweredUp) ++framesWhileDark;
        if (poweredUp) ++framesAfterPowerUp;
        if (playsMusic && framesAfterPowerUp > 5) return false;
        if (playsMusic && music->playbackWindow() != nullptr && powerDownAtFrame == 0) powerDownAtFrame = frames;
        if (frames == powerDownAtFrame) {
            poweredDownWindow = window;
            PostMessageA(window, WM_SYSCOMMAND, SC_MONITORPOWER, 2);
            powerUpTimer = SetTimer(nullptr, 0, darkMilliseconds, powerUp);
            giveUpTimer = SetTimer(nullptr, 0, 5000, giveUp);
        }
        return frames <= failAfterFrames;
    }
    void resize(HWND) override { ++resizes; }
    void stop() override { ++stops; }
    void invalidate() override { invalidated = true; }
    // With changeMilliseconds, the picture changes that long after each frame.
    double secondsUntilChange() override {
        if (changeMilliseconds == 0 || invalidated) return 0.0;
        return (double(nextChangeTick) - double(fakeTick)) / 1000.0;
    }
    void setFrameInterval(float seconds) override { frameIntervals.push_back(seconds); }

    bool failInitialize = false;
    bool refuseReplacement = false;
    int failAfterFrames = 1000;
    int escapeAtFrame = 0;
    int moveMouseFromFrame = 1 << 30;
    HWND firstWindow = nullptr;
    int attachedAtFrame = 0;
    std::vector<int32_t> opacities;  // the window's at each frame
    bool playsMusic = false;         // the display powers down once the music plays
    const MusicPlayer* music = nullptr;
    int powerDownAtFrame = 0;
    int displayChangeAtFrame = 0;
    PixelRect displayChangedTo = {};
    std::vector<RECT> windowAreas;      // the saver window's at each frame
    std::vector<uint32_t> frameTicks;   // the fake clock's at each frame
    std::vector<float> frameIntervals;  // as the host told them
    uint32_t changeMilliseconds = 0;
    uint32_t nextChangeTick = 0;
    bool invalidated = false;
    int exposeAtFrame = 0;
    int powerNewsAtFrame = 0;
    LPARAM powerNews = 0;
    int resizes = 0;
    int initializations = 0, frames = 0, stops = 0, framesWhileDark = 0, framesAfterPowerUp = 0;
    bool sawDc = false;
};

// The registry's run counters: the runs, and whether a run's seconds were added.
DWORD runCount() {
    std::string data;
    DWORD type = 0;
    if (!FreshSettingsKey::getRaw("000_080", data, type) || data.size() != 4) return 0;
    return *reinterpret_cast<const DWORD*>(data.data());
}
bool runSecondsCounted() {
    std::string data;
    DWORD type = 0;
    return FreshSettingsKey::getRaw("000_081", data, type) && type == REG_BINARY;
}

class RunSaverTest : public testing::Test {
protected:
    void SetUp() override {
        settings_.frameRateIndex = 5;  // no pacing: the tests need frames, not a frame rate
        options_.instance = GetModuleHandleA(nullptr);
        options_.width = 320;
        options_.height = 200;
    }
    void TearDown() override {
        EXPECT_EQ(messages_.boxes().size(), expectedBoxes_);
        refuseSaverWindows = false;
    }
    // Frames paced at ten a second on the fake clock, waited for in whole
    // milliseconds as where Windows has no high-resolution timer.
    void useFakeClock() {
        settings_.frameRateIndex = 0;
        clockCalls.readFrequency = noCounter;
        clockCalls.readTickCount = readFakeTick;
        hostOptionalCalls.CreateWaitableTimerExW = nullptr;
        pacingCalls.waitForMessages = waitFakeTime;
        sleeps.clear();
    }
    // A run of the window, as the saver makes one once the settings are loaded.
    void run(ScriptedEffect& effect) {
        MusicPlayer music(settings_, options_.mode);
        effect.music = &music;
        SaverRun(options_, settings_, effect, music).run();
    }

    Replaced<ClockCalls> clock_{clockCalls};
    Replaced<PacingCalls> pacing_{pacingCalls};
    Replaced<HostOptionalCalls> optional_{hostOptionalCalls};
    size_t expectedBoxes_ = 0;
    MessageBoxRecorder messages_;
    FreshSettingsKey key_;
    SaverSettings settings_;
    RunOptions options_;
    ScriptedEffect effect_;
};

// The fake clock's milliseconds between frames, from the frame given on.
std::vector<uint32_t> gapsBetween(const std::vector<uint32_t>& frameTicks, size_t from = 1) {
    std::vector<uint32_t> gaps;
    for (size_t i = from; i < frameTicks.size(); ++i) gaps.push_back(frameTicks[i] - frameTicks[i - 1]);
    return gaps;
}

bool allWithin(const std::vector<uint32_t>& values, uint32_t low, uint32_t high) {
    for (uint32_t value : values)
        if (value < low || value > high) return false;
    return !values.empty();
}

TEST_F(RunSaverTest, AFailingFrameEndsTheLoopAndTheRunStillShutsDown) {
    effect_.failAfterFrames = 3;
    run(effect_);
    EXPECT_EQ(effect_.initializations, 1);
    EXPECT_TRUE(effect_.sawDc);
    EXPECT_EQ(effect_.frames, 4);
    EXPECT_EQ(effect_.stops, 1);
    EXPECT_EQ(runCount(), 1u);
    EXPECT_TRUE(runSecondsCounted());
}

TEST_F(RunSaverTest, AFailedStartNeverDrawsAndNeverStops) {
    effect_.failInitialize = true;
    run(effect_);
    EXPECT_EQ(effect_.initializations, 1);
    EXPECT_EQ(effect_.frames, 0);
    EXPECT_EQ(effect_.stops, 0);
    EXPECT_FALSE(IsWindow(effect_.firstWindow));
    EXPECT_FALSE(runSecondsCounted());
}

TEST_F(RunSaverTest, EscapeEndsAWindowedRun) {
    effect_.escapeAtFrame = 2;
    effect_.failAfterFrames = 10;
    run(effect_);
    EXPECT_EQ(effect_.frames, 2);
    EXPECT_EQ(effect_.stops, 1);
}

// The song "plays" in a window of the test's making.
HWND madeUpPlayback = nullptr;
HWND VFWAPIV makeUpPlayback(HWND, HINSTANCE, DWORD, LPCSTR) {
    madeUpPlayback = CreateWindowExA(0, "STATIC", "music", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    return madeUpPlayback;
}

TEST_F(RunSaverTest, APoweredDownDisplayStopsTheFramesAndTheMusicUntilItPowersUp) {
    options_.mode = FullScreen;
    std::strcpy(settings_.musicPath, "C:\\music\\song.wav");
    Replaced<decltype(musicCalls.createMciWindow)> playback(musicCalls.createMciWindow, makeUpPlayback);
    for (int32_t supportPowerDown : {1, 0}) {
        settings_.supportPowerDown = supportPowerDown;
        ScriptedEffect effect;
        effect.playsMusic = true;  // the display powers down once the song plays
        effect.failAfterFrames = 1 << 30;
        madeUpPlayback = nullptr;
        poweredUp = false;
        run(effect);
        KillTimer(nullptr, powerUpTimer);
        KillTimer(nullptr, giveUpTimer);
        ASSERT_GT(effect.powerDownAtFrame, 0) << supportPowerDown;
        EXPECT_FALSE(IsWindow(madeUpPlayback)) << supportPowerDown;
        EXPECT_TRUE(poweredUp);
        EXPECT_GT(effect.framesAfterPowerUp, 5) << "drawing went on once the display was back";
        if (supportPowerDown) {
            EXPECT_EQ(effect.framesWhileDark, 0);
        } else {
            EXPECT_GT(effect.framesWhileDark, 0);
        }
    }
}

bool covers(const RECT& area, const PixelRect& screen) {
    return area.left == screen.left && area.top == screen.top && area.right == screen.right &&
           area.bottom == screen.bottom;
}

TEST_F(RunSaverTest, FullScreenCoversTheVirtualScreenAgainWhenTheMonitorsChange) {
    options_.mode = FullScreen;
    Replaced<decltype(monitorCalls.virtualScreen)> screen(monitorCalls.virtualScreen, reportMadeUpScreen);
    madeUpScreen = {-300, -20, 700, 600};  // a monitor left of and above the primary
    effect_.displayChangeAtFrame = 3;
    effect_.displayChangedTo = {0, 0, 800, 600};  // that monitor is gone, the primary larger
    effect_.failAfterFrames = 8;
    run(effect_);

    ASSERT_EQ(effect_.windowAreas.size(), 9u);
    EXPECT_TRUE(covers(effect_.windowAreas[0], {-300, -20, 700, 600}));
    EXPECT_TRUE(covers(effect_.windowAreas[2], {-300, -20, 700, 600}));
    EXPECT_TRUE(covers(effect_.windowAreas.back(), {0, 0, 800, 600}));
    EXPECT_EQ(effect_.resizes, 1) << "the effect was not told to lay itself out again";
    EXPECT_EQ(effect_.stops, 1);
}

TEST_F(RunSaverTest, PreviewWithoutAParentWindowEndsSilently) {
    options_.mode = Preview;
    for (HWND parent : {HWND(nullptr), HWND(uintptr_t(12345))}) {
        options_.parent = parent;
        run(effect_);
        EXPECT_EQ(effect_.initializations, 0);
    }
}

// A run in the same process as another starts as the first run of a process
// does, whatever ran before: its frames are paced from the start, its fade
// begins transparent, and its input counts from zero.
TEST_F(RunSaverTest, EachRunInTheSameProcessStartsFromNothing) {
    useFakeClock();
    struct Run {
        std::vector<int32_t> opacities;
        std::vector<uint32_t> firstSleeps;
        int attachedAtFrame;
        int frames;
    };
    struct Kind {
        RunMode mode;
        int32_t blendOnOpen;
        int moveMouseFromFrame;
    };
    auto runOnce = [&](const Kind& kind) {
        options_.mode = kind.mode;
        settings_.blendOnOpen = kind.blendOnOpen;
        ScriptedEffect effect;
        effect.failAfterFrames = 60;
        effect.moveMouseFromFrame = kind.moveMouseFromFrame;
        sleeps.clear();
        run(effect);
        sleeps.resize(3);
        return Run{effect.opacities, sleeps, effect.attachedAtFrame, effect.frames};
    };
    const Kind fading = {Windowed, 1, 1 << 30}, endedByTheMouse = {FullScreen, 0, 3};
    // The same kind twice, then each after the other kind.
    const std::pair<Kind, Kind> sequences[] = {
        {fading, fading}, {endedByTheMouse, endedByTheMouse}, {endedByTheMouse, fading}, {fading, endedByTheMouse}};
    for (const auto& [before, after] : sequences) {
        SCOPED_TRACE(testing::Message() << "mode " << after.mode << " after mode " << before.mode);
        const Run alone = runOnce(after);
        runOnce(before);
        const Run second = runOnce(after);
        EXPECT_GE(alone.firstSleeps[0], 98u) << "the first frame waits a whole interval";
        EXPECT_EQ(second.firstSleeps, alone.firstSleeps);
        EXPECT_EQ(second.opacities, alone.opacities);
        EXPECT_EQ(second.attachedAtFrame, alone.attachedAtFrame);
        EXPECT_EQ(second.frames, alone.frames);
        if (after.blendOnOpen) {
            EXPECT_LT(alone.opacities.front(), 20);
            EXPECT_GT(alone.attachedAtFrame, 30) << "the fade takes about four seconds";
        } else {
            EXPECT_LT(alone.frames, 20) << "mouse moves end the saver";
        }
    }
}

TEST_F(RunSaverTest, TheFadedInWindowIsHiddenBeforeItIsDestroyed) {
    useFakeClock();
    settings_.blendOnOpen = 1;
    effect_.failAfterFrames = 50;
    windowEvents.clear();
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, recordWindowEvent, nullptr, GetCurrentThreadId());
    run(effect_);
    UnhookWindowsHookEx(hook);
    ASSERT_GT(effect_.attachedAtFrame, 0);
    std::vector<UINT> firstWindowEvents;
    for (const WindowEvent& event : windowEvents)
        if (event.window == effect_.firstWindow && (event.message == WM_DESTROY || event.wParam == FALSE))
            firstWindowEvents.push_back(event.message);
    EXPECT_EQ(firstWindowEvents, (std::vector<UINT>{WM_SHOWWINDOW, WM_DESTROY}));
}

TEST_F(RunSaverTest, AFadedInWindowThatCannotBeReplacedEndsTheRunWithTheContextReleased) {
    useFakeClock();
    settings_.blendOnOpen = 1;
    effect_.refuseReplacement = true;
    HHOOK hook = SetWindowsHookExA(WH_CBT, refuseSaverWindow, nullptr, GetCurrentThreadId());
    run(effect_);
    UnhookWindowsHookEx(hook);

    expectedBoxes_ = 1;
    ASSERT_EQ(messages_.boxes().size(), 1u);
    EXPECT_EQ(messages_.boxes()[0].text, "The saver window could not be re-created after fading.");
    EXPECT_EQ(messages_.boxes()[0].caption, "Fade-in");
    EXPECT_EQ(effect_.attachedAtFrame, 0);
    ASSERT_GT(effect_.frames, 30) << "the fade ran to its end";
    EXPECT_GT(effect_.opacities.back(), 240);
    EXPECT_EQ(effect_.stops, 1) << "the effect released its context";
    EXPECT_FALSE(IsWindow(effect_.firstWindow));
    EXPECT_FALSE(runSecondsCounted()) << "an ended run is not timed";
}

TEST_F(RunSaverTest, TheLoopSleepsUntilTheEffectChangesAndDrawsAnExposedWindowAtTheNextFrameTime) {
    useFakeClock();  // a frame time every 100 ms
    effect_.changeMilliseconds = 250;
    effect_.exposeAtFrame = 4;
    effect_.failAfterFrames = 6;
    run(effect_);
    ASSERT_EQ(effect_.frameTicks.size(), 7u);
    // A change 250 ms after a frame waits for the third frame time, in one wait;
    // an exposed window is drawn again at the next.
    const std::vector<uint32_t> gaps = gapsBetween(effect_.frameTicks, 2);
    EXPECT_TRUE(allWithin({gaps[0], gaps[1], gaps[3], gaps[4]}, 295, 305)) << testing::PrintToString(gaps);
    EXPECT_TRUE(allWithin({gaps[2]}, 95, 105)) << testing::PrintToString(gaps);
    EXPECT_LE(sleeps.size(), effect_.frameTicks.size() + 1) << "no busy loop: " << testing::PrintToString(sleeps);
}

// News of the power source or battery saver, as Windows sends it.
struct PowerNews {
    GUID setting;
    DWORD length;
    DWORD value;
};
constexpr GUID powerSource = {0x5d3e9a59, 0xe9d5, 0x4b00, {0xa6, 0xbd, 0xff, 0x34, 0xff, 0x51, 0x65, 0x48}};
constexpr GUID batterySaver = {0xe00958c0, 0xc213, 0x4ace, {0xac, 0x77, 0xfe, 0xcc, 0xed, 0x2e, 0xee, 0xa5}};

SYSTEM_POWER_STATUS reportedPower = {};
BOOL WINAPI reportPower(SYSTEM_POWER_STATUS* status) {
    *status = reportedPower;
    return TRUE;
}

TEST_F(RunSaverTest, OnBatteryOrBatterySaverTheTargetIsAtMostThirtyFramesASecond) {
    Replaced<PowerCalls> power(powerCalls, PowerCalls{reportPower});
    struct Case {
        const char* what;
        BYTE acLine;
        BYTE systemStatus;
        int32_t frameRateIndex;
        int32_t pacedIndex;
        PowerNews news;
        int32_t pacedIndexAfterNews;
    };
    const Case cases[] = {
        {"on AC at 60", 1, 0, 3, 3, {powerSource, 4, 1}, 2},  // then the battery
        {"on battery at 60", 0, 0, 3, 2, {powerSource, 4, 0}, 3},
        {"battery saver on AC at 100", 1, 1, 4, 2, {batterySaver, 4, 0}, 4},
        {"on battery at 20", 0, 0, 1, 1, {batterySaver, 4, 1}, 1},
        {"on AC, damaged news", 1, 0, 3, 3, {powerSource, 0, 1}, 3},
    };
    // The gap between frames on the fake clock, which moves a millisecond at
    // each reading, a few times a frame.
    auto pacedAt = [](const std::vector<uint32_t>& gaps, int32_t index) {
        const uint32_t interval = uint32_t(frameInterval(index) * 1000.0f);
        return allWithin(gaps, interval, interval + 2);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        useFakeClock();
        settings_.frameRateIndex = c.frameRateIndex;
        reportedPower = {};
        reportedPower.ACLineStatus = c.acLine;
        reportedPower.Reserved1 = c.systemStatus;
        PowerNews news = c.news;
        ScriptedEffect effect;
        effect.failAfterFrames = 12;
        effect.powerNewsAtFrame = 6;
        effect.powerNews = reinterpret_cast<LPARAM>(&news);
        run(effect);
        ASSERT_EQ(effect.frameTicks.size(), 13u);
        const std::vector<uint32_t> gaps = gapsBetween(effect.frameTicks);
        const std::vector<uint32_t> before(gaps.begin() + 1, gaps.begin() + 5), after(gaps.begin() + 7, gaps.end());
        EXPECT_TRUE(pacedAt(before, c.pacedIndex)) << testing::PrintToString(gaps);
        EXPECT_TRUE(pacedAt(after, c.pacedIndexAfterNews)) << testing::PrintToString(gaps);
        ASSERT_FALSE(effect.frameIntervals.empty());
        EXPECT_EQ(effect.frameIntervals.back(), frameInterval(c.pacedIndexAfterNews)) << "as the effect was told";
    }
}

}  // namespace
