#include <gtest/gtest.h>

#include "saver/run_state.h"
#include "saver/saver_base.h"
#include "host/saver_window.h"
#include "message_box_recorder.h"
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

// A saver that counts the host's calls and can be told to fail or to post input.
class ScriptedSaver : public SaverBase {
public:
    HRESULT initialize(HWND, HDC dc) override {
        ++initializations;
        sawDc = dc != nullptr;
        return failInitialize ? E_FAIL : S_OK;
    }
    HRESULT renderFrame(HWND window, HDC) override {
        ++frames;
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
    int failAfterFrames = 1000;
    int escapeAtFrame = 0;
    bool filterInput = false;
    int powerDownAtFrame = 0;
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
        EXPECT_TRUE(messages_.boxes().empty()) << messages_.boxes().front().text;
        theSaver = nullptr;
        runMode = Configure;
    }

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

TEST_F(RunSaverTest, PreviewWithoutAParentWindowEndsSilently) {
    runMode = Preview;
    for (HWND parent : {HWND(nullptr), HWND(uintptr_t(12345))}) {
        runSaver(parent, SW_SHOWNORMAL);
        EXPECT_EQ(saver_.initializations, 0);
    }
}

}  // namespace
