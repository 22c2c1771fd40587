#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/monitors.h"
#include "common/scrambled_text.h"
#include "common/scrambled_texts.h"
#include "common/system_calls.h"
#include "host/saver_window.h"
#include "message_box_recorder.h"
#include "replaced.h"
#include "saver/run_state.h"
#include "saver/saver_base.h"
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

// A clock that moves only when it is read (a millisecond a reading) or slept on,
// so that a run's timing is the same every time; the sleeps are recorded.
uint32_t fakeTick = 0;
std::vector<uint32_t> sleeps;
bool noCounter(int64_t*) { return false; }
uint32_t readFakeTick() { return ++fakeTick; }
void sleepFakeTime(uint32_t milliseconds) {
    sleeps.push_back(milliseconds);
    fakeTick += milliseconds;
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

// A saver that counts the host's calls and can be told to fail or to post input.
class ScriptedSaver : public SaverBase {
public:
    HRESULT initialize(HWND window, HDC dc) override {
        ++initializations;
        sawDc = dc != nullptr;
        firstWindow = window;
        refuseSaverWindows = refuseReplacement;
        return failInitialize ? E_FAIL : S_OK;
    }
    HRESULT attachWindow(HWND, HDC) override {
        attachedAtFrame = frames + 1;  // the frame drawn right after
        return S_OK;
    }
    HRESULT renderFrame(HWND window, HDC) override {
        ++frames;
        opacities.push_back(layerAlpha);
        RECT area = {};
        GetWindowRect(window, &area);
        windowAreas.push_back(area);
        if (frames == displayChangeAtFrame) {
            madeUpScreen = displayChangedTo;
            PostMessageA(window, WM_DISPLAYCHANGE, 32, MAKELPARAM(displayChangedTo.width(), displayChangedTo.height()));
        }
        if (frames >= moveMouseFromFrame) PostMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(frames, frames));
        if (frames == escapeAtFrame) PostMessageA(window, WM_KEYUP, VK_ESCAPE, 0);
        if (powerDowns > 0 && !poweredUp) ++framesWhileDark;
        if (frames == powerDownAtFrame) {
            poweredDownWindow = window;
            PostMessageA(window, WM_SYSCOMMAND, SC_MONITORPOWER, 2);
            powerUpTimer = SetTimer(nullptr, 0, darkMilliseconds, powerUp);
            giveUpTimer = SetTimer(nullptr, 0, 5000, giveUp);
        }
        return frames > failAfterFrames ? E_FAIL : S_OK;
    }
    void displayPoweredDown() override { ++powerDowns; }
    void resize(HWND) override { ++resizes; }
    HRESULT shutdown(HWND, HDC) override {
        ++shutdowns;
        return S_OK;
    }
    HRESULT finish() override {
        ++finishes;
        return S_OK;
    }
    int32_t filterWindowMessage(HWND, UINT message, WPARAM, LPARAM) override {
        return filterInput && message == WM_KEYUP ? 1 : 0;
    }

    bool failInitialize = false;
    bool refuseReplacement = false;
    int failAfterFrames = 1000;
    int escapeAtFrame = 0;
    int moveMouseFromFrame = 1 << 30;
    HWND firstWindow = nullptr;
    int attachedAtFrame = 0;
    std::vector<int32_t> opacities;  // layerAlpha at each frame
    bool filterInput = false;
    int powerDownAtFrame = 0;
    int displayChangeAtFrame = 0;
    PixelRect displayChangedTo = {};
    std::vector<RECT> windowAreas;  // the saver window's at each frame
    int resizes = 0;
    int initializations = 0, frames = 0, shutdowns = 0, finishes = 0, powerDowns = 0, framesWhileDark = 0;
    bool sawDc = false;
};

class RunSaverTest : public testing::Test {
protected:
    void SetUp() override {
        FreshSettingsKey::setDword("000_018", 5);  // no pacing: the tests need frames, not a frame rate
        theSaver = &saver_;
        runMode = Windowed;
        appInstance = GetModuleHandleA(nullptr);
        windowWidth = 320;
        windowHeight = 200;
    }
    void TearDown() override {
        EXPECT_EQ(messages_.boxes().size(), expectedBoxes_);
        theSaver = nullptr;
        runMode = Configure;
        refuseSaverWindows = false;
    }
    // Frames paced at ten a second on the fake clock.
    void useFakeClock() {
        FreshSettingsKey::setDword("000_018", 0);
        clockCalls.readFrequency = noCounter;
        clockCalls.readTickCount = readFakeTick;
        clockCalls.sleep = sleepFakeTime;
        sleeps.clear();
    }

    Replaced<ClockCalls> clock_{clockCalls};
    size_t expectedBoxes_ = 0;
    MessageBoxRecorder messages_;
    FreshSettingsKey key_;
    ScriptedSaver saver_;
};

TEST_F(RunSaverTest, AFailingFrameEndsTheLoopAndTheRunStillShutsDown) {
    saver_.failAfterFrames = 3;
    runSaver(nullptr, SW_SHOWNORMAL);
    EXPECT_EQ(saver_.initializations, 1);
    EXPECT_TRUE(saver_.sawDc);
    EXPECT_EQ(saver_.frames, 4);
    EXPECT_EQ(saver_.shutdowns, 1);
    EXPECT_EQ(saver_.finishes, 1);
    EXPECT_EQ(saver_.runCount, 1);
    EXPECT_EQ(saver_.frameRateIndex, 5);  // the settings were loaded first
    std::string seconds;
    DWORD type = 0;
    EXPECT_TRUE(FreshSettingsKey::getRaw("000_081", seconds, type));
    EXPECT_EQ(type, DWORD(REG_BINARY));
}

TEST_F(RunSaverTest, AFailedInitializeNeverDrawsAndNeverShutsDown) {
    saver_.failInitialize = true;
    runSaver(nullptr, SW_SHOWNORMAL);
    EXPECT_EQ(saver_.initializations, 1);
    EXPECT_EQ(saver_.frames, 0);
    EXPECT_EQ(saver_.shutdowns, 0);
    EXPECT_EQ(saver_.finishes, 0);
    EXPECT_FALSE(IsWindow(saverWindow));
}

TEST_F(RunSaverTest, FilteredMessagesEscapeTheExitRules) {
    struct Case {
        bool filter;
        int expectedFrames;
    };
    for (Case c : {Case{false, 2}, Case{true, 11}}) {
        ScriptedSaver saver;
        saver.escapeAtFrame = 2;
        saver.failAfterFrames = 10;
        saver.filterInput = c.filter;
        theSaver = &saver;
        runSaver(nullptr, SW_SHOWNORMAL);
        EXPECT_EQ(saver.frames, c.expectedFrames) << "filter " << c.filter;
        EXPECT_EQ(saver.shutdowns, 1);
    }
}

TEST_F(RunSaverTest, APoweredDownDisplayStopsTheFramesAndTheMusicUntilItPowersUp) {
    runMode = FullScreen;
    for (DWORD supportPowerDown : {1, 0}) {
        FreshSettingsKey::setDword("000_002", supportPowerDown);
        ScriptedSaver saver;
        saver.powerDownAtFrame = 3;
        saver.failAfterFrames = 20;
        HWND music = CreateWindowExA(0, "STATIC", "music", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        saver.musicWindow.window = music;
        poweredUp = false;
        theSaver = &saver;
        runSaver(nullptr, SW_SHOWNORMAL);
        KillTimer(nullptr, powerUpTimer);
        KillTimer(nullptr, giveUpTimer);
        EXPECT_EQ(saver.powerDowns, 1) << supportPowerDown;
        EXPECT_EQ(saver.musicWindow.window, nullptr) << supportPowerDown;
        EXPECT_FALSE(IsWindow(music)) << supportPowerDown;
        if (supportPowerDown) {
            EXPECT_EQ(saver.framesWhileDark, 0);
            EXPECT_TRUE(poweredUp);
            EXPECT_EQ(saver.frames, 21);  // drawing went on once the display was back
        } else {
            EXPECT_GT(saver.framesWhileDark, 0);
        }
    }
}

bool covers(const RECT& area, const PixelRect& screen) {
    return area.left == screen.left && area.top == screen.top && area.right == screen.right &&
           area.bottom == screen.bottom;
}

TEST_F(RunSaverTest, FullScreenCoversTheVirtualScreenAgainWhenTheMonitorsChange) {
    runMode = FullScreen;
    Replaced<decltype(monitorCalls.virtualScreen)> screen(monitorCalls.virtualScreen, reportMadeUpScreen);
    madeUpScreen = {-300, -20, 700, 600};  // a monitor left of and above the primary
    saver_.displayChangeAtFrame = 3;
    saver_.displayChangedTo = {0, 0, 800, 600};  // that monitor is gone, the primary larger
    saver_.failAfterFrames = 8;
    runSaver(nullptr, SW_SHOWNORMAL);

    ASSERT_EQ(saver_.windowAreas.size(), 9u);
    EXPECT_TRUE(covers(saver_.windowAreas[0], {-300, -20, 700, 600}));
    EXPECT_TRUE(covers(saver_.windowAreas[2], {-300, -20, 700, 600}));
    EXPECT_TRUE(covers(saver_.windowAreas.back(), {0, 0, 800, 600}));
    EXPECT_EQ(saver_.resizes, 1) << "the effect was not told to lay itself out again";
    EXPECT_EQ(saver_.shutdowns, 1);
}

TEST_F(RunSaverTest, PreviewWithoutAParentWindowEndsSilently) {
    runMode = Preview;
    for (HWND parent : {HWND(nullptr), HWND(uintptr_t(12345))}) {
        runSaver(parent, SW_SHOWNORMAL);
        EXPECT_EQ(saver_.initializations, 0);
    }
}

// A second run in the same process starts as the first did: its frames are paced
// from the start, its fade begins transparent, and its input counts from zero.
TEST_F(RunSaverTest, ASecondRunInTheSameProcessStartsAsTheFirstDid) {
    useFakeClock();
    struct Run {
        std::vector<int32_t> opacities;
        std::vector<uint32_t> firstSleeps;
        int attachedAtFrame;
        int frames;
    };
    struct Case {
        RunMode mode;
        DWORD blendOnOpen;
        int moveMouseFromFrame;
    };
    for (const Case& c : {Case{Windowed, 1, 1 << 30}, Case{FullScreen, 0, 3}}) {
        runMode = c.mode;
        FreshSettingsKey::setDword("000_014", c.blendOnOpen);
        Run runs[2];
        for (Run& run : runs) {
            ScriptedSaver saver;
            saver.failAfterFrames = 60;
            saver.moveMouseFromFrame = c.moveMouseFromFrame;
            theSaver = &saver;
            sleeps.clear();
            runSaver(nullptr, SW_SHOWNORMAL);
            sleeps.resize(3);
            run = {saver.opacities, sleeps, saver.attachedAtFrame, saver.frames};
        }
        SCOPED_TRACE(testing::Message() << "mode " << c.mode);
        EXPECT_GE(runs[0].firstSleeps[0], 98u) << "the first frame waits a whole interval";
        EXPECT_EQ(runs[1].firstSleeps, runs[0].firstSleeps);
        EXPECT_EQ(runs[1].opacities, runs[0].opacities);
        EXPECT_EQ(runs[1].attachedAtFrame, runs[0].attachedAtFrame);
        EXPECT_EQ(runs[1].frames, runs[0].frames);
        if (c.blendOnOpen) {
            EXPECT_LT(runs[0].opacities.front(), 20);
            EXPECT_GT(runs[0].attachedAtFrame, 30) << "the fade takes about four seconds";
        } else {
            EXPECT_LT(runs[0].frames, 20) << "mouse moves end the saver";
        }
    }
}

TEST_F(RunSaverTest, TheFadedInWindowIsHiddenBeforeItIsDestroyed) {
    useFakeClock();
    FreshSettingsKey::setDword("000_014", 1);
    saver_.failAfterFrames = 50;
    windowEvents.clear();
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, recordWindowEvent, nullptr, GetCurrentThreadId());
    runSaver(nullptr, SW_SHOWNORMAL);
    UnhookWindowsHookEx(hook);
    ASSERT_GT(saver_.attachedAtFrame, 0);
    std::vector<UINT> firstWindowEvents;
    for (const WindowEvent& event : windowEvents)
        if (event.window == saver_.firstWindow && (event.message == WM_DESTROY || event.wParam == FALSE))
            firstWindowEvents.push_back(event.message);
    EXPECT_EQ(firstWindowEvents, (std::vector<UINT>{WM_SHOWWINDOW, WM_DESTROY}));
}

TEST_F(RunSaverTest, AFadedInWindowThatCannotBeReplacedEndsTheRunWithTheContextReleased) {
    useFakeClock();
    FreshSettingsKey::setDword("000_014", 1);
    saver_.refuseReplacement = true;
    HHOOK hook = SetWindowsHookExA(WH_CBT, refuseSaverWindow, nullptr, GetCurrentThreadId());
    runSaver(nullptr, SW_SHOWNORMAL);
    UnhookWindowsHookEx(hook);

    expectedBoxes_ = 1;
    ASSERT_EQ(messages_.boxes().size(), 1u);
    EXPECT_EQ(messages_.boxes()[0].text, ScrambledText(scrambled::fadeReplaceFailedText).text());
    EXPECT_EQ(messages_.boxes()[0].caption, ScrambledText(scrambled::fadeReplaceFailedCaption).text());
    EXPECT_EQ(saver_.attachedAtFrame, 0);
    ASSERT_GT(saver_.frames, 30) << "the fade ran to its end";
    EXPECT_GT(saver_.opacities.back(), 240);
    EXPECT_EQ(saver_.shutdowns, 1) << "the saver released its context";
    EXPECT_EQ(saver_.finishes, 0);
    EXPECT_FALSE(IsWindow(saver_.firstWindow));
    std::string seconds;
    DWORD type = 0;
    EXPECT_FALSE(FreshSettingsKey::getRaw("000_081", seconds, type)) << "an ended run is not timed";
}

}  // namespace
