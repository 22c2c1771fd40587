#include <gtest/gtest.h>

#include "host/host_state.h"
#include "host/saver_base.h"
#include "host/saver_window.h"
#include "message_box_recorder.h"
#include "settings_key.h"

namespace {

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
        return frames > failAfterFrames ? E_FAIL : S_OK;
    }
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
    int initializations = 0, frames = 0, shutdowns = 0, finishes = 0;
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

TEST_F(RunSaverTest, PreviewWithoutAParentWindowEndsSilently) {
    runMode = Preview;
    for (HWND parent : {HWND(nullptr), HWND(uintptr_t(12345))}) {
        runSaver(parent, SW_SHOWNORMAL);
        EXPECT_EQ(saver_.initializations, 0);
    }
}

}  // namespace
