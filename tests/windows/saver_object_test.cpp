#include <gtest/gtest.h>

#include <cstring>

#include "common/frame_timer.h"
#include "common/system_calls.h"
#include "life/life_effect.h"
#include "saver/saver_base.h"
#include "vivarell_version.h"

namespace {

TEST(SaverObject, StartsWithTheDefaults) {
    LifeEffect saver;
    EXPECT_TRUE(saver.notReady);
    EXPECT_FALSE(saver.suspended);
    EXPECT_EQ(saver.inertSetting0, 1);
    EXPECT_EQ(saver.inertSetting3, 1);
    EXPECT_EQ(saver.showFrameRate, 0);
    EXPECT_EQ(saver.supportPowerDown, 1);
    EXPECT_EQ(saver.inertSetting12, 0);
    EXPECT_EQ(saver.inertSetting4, 0);
    EXPECT_EQ(saver.showDateTime, 0);
    EXPECT_EQ(saver.frameRateIndex, 3);
    EXPECT_EQ(saver.useDisplayMode, 0);
    EXPECT_EQ(saver.displayWidth, 0);
    EXPECT_EQ(saver.displayHeight, 0);
    EXPECT_EQ(saver.displayBits, 0);
    EXPECT_EQ(saver.displayRefresh, 0);
    EXPECT_EQ(saver.blendOnOpen, 0);
    EXPECT_EQ(saver.blendOnClose, 0);
    EXPECT_EQ(saver.escapeOnly, 0);
    EXPECT_FALSE(saver.playerWasRunning);
    EXPECT_EQ(saver.savedPlayerValue, 0u);
    EXPECT_EQ(saver.inertScale, 1.0f);
    EXPECT_STREQ(saver.inertText75, "");
    EXPECT_STREQ(saver.inertText76, "");
    EXPECT_EQ(saver.dialogPaintDc, nullptr);
    EXPECT_EQ(saver.runCount, 0);
    EXPECT_EQ(saver.layerAlpha, 0);
    char zeros[MAX_PATH] = {};
    EXPECT_EQ(std::memcmp(saver.musicPath, zeros, MAX_PATH), 0);
    EXPECT_EQ(saver.musicWindow.window, nullptr);
    EXPECT_EQ(saver.pageSet.pageProc, nullptr);
    EXPECT_EQ(saver.pageSet.pageCount, 0);
    EXPECT_EQ(saver.pageSet.currentPage, -1);
}

TEST(SaverObject, BaseOperationsDoNothingAndSucceed) {
    SaverBase saver;
    HWND window = GetDesktopWindow();
    EXPECT_EQ(saver.initialize(window, nullptr), S_OK);
    EXPECT_EQ(saver.attachWindow(window, nullptr), S_OK);
    EXPECT_EQ(saver.renderFrame(window, nullptr), S_OK);
    EXPECT_EQ(saver.paint(window, nullptr), S_OK);
    EXPECT_EQ(saver.shutdown(window, nullptr), S_OK);
    EXPECT_EQ(saver.finish(), S_OK);
    EXPECT_EQ(saver.canRun(), S_OK);
    EXPECT_EQ(saver.beforeDialogMessage(window, WM_INITDIALOG, 0, 0), 0);
    EXPECT_EQ(saver.afterDialogMessage(window, WM_INITDIALOG, 0, 0), 0);
    EXPECT_EQ(saver.filterWindowMessage(window, WM_KEYDOWN, 0, 0), 0);
    saver.exchangeSettings(window, 0, nullptr, 0, 100);
    saver.resetSettings(window, 0);
    saver.resize(window);
    saver.displayPoweredDown();
    EXPECT_EQ(saver.frameRateIndex, 3);
}

TEST(SaverObject, VersionTextIsTheProjectVersion) {
    SaverBase saver;
    EXPECT_STREQ(saver.versionText().text(), VIVARELL_VERSION_TEXT);
}

TEST(SaverObject, DestroyingTheObjectClosesTheMusicWindow) {
    HWND window = CreateWindowExA(0, "STATIC", "music", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    SaverBase* saver = new LifeEffect;
    saver->musicWindow.window = window;
    delete saver;  // through the virtual destructor, as the entry point does
    EXPECT_FALSE(IsWindow(window));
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
