// The full-screen saver on a display of two monitors (e2e.two_screens): a
// primary of 1024 x 768 and a second of 1280 x 1024, both at 0, 0 as the
// display server places them, so the virtual screen is 1280 x 1024 and the
// second monitor alone shows its right and bottom strips.

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>

#include "saver_process.h"
#include "screenshot.h"
#include "settings_key.h"

namespace {

constexpr const char* saverClass = "WindowsScreenSaverClass";

RECT virtualScreen() {
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return {left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN), top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

struct Region {
    int left, top, right, bottom;
};

// Pixels of the shot (taken of the whole virtual screen) in a region that pass
// the test.
template <class Test>
int countPixels(const Screenshot& shot, const Region& region, Test test) {
    int count = 0;
    for (int y = region.top; y < region.bottom; ++y)
        for (int x = region.left; x < region.right; ++x)
            if (test(shot.pixels[size_t(y) * size_t(shot.width) + size_t(x)])) ++count;
    return count;
}

bool isCell(uint32_t pixel) { return pixel != 0; }
// The overlay text is white added to the black background: grey, which none of
// the default ramp colours is.
bool isText(uint32_t pixel) {
    const uint32_t red = pixel >> 16, green = pixel >> 8 & 0xFF, blue = pixel & 0xFF;
    return red >= 64 && red == green && red == blue;
}

class TwoScreens : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(GetSystemMetrics(SM_CMONITORS), 2) << "run on a display of two screens, as e2e.two_screens does";
        ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
        ASSERT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
    }
    FreshSettingsKey key_;
};

TEST_F(TwoScreens, TheSaverCoversEveryMonitorWithColoniesAndTheOverlaysOnThePrimary) {
    FreshSettingsKey::setDword("000_001", 1);  // "Show frame rate"
    FreshSettingsKey::setDword("000_013", 1);  // "Show date and time"
    FreshSettingsKey::setDword("000_103", 0);  // the configured colours, none of them grey
    SaverProcess saver("/s");
    HWND window = saver.waitForWindow(saverClass, 10000);
    ASSERT_NE(window, nullptr);
    RECT area = {};
    GetWindowRect(window, &area);
    const RECT screen = virtualScreen();
    EXPECT_TRUE(EqualRect(&area, &screen)) << area.left << "," << area.top << "-" << area.right << "," << area.bottom;
    pumpFor(2000);
    const Screenshot shot = captureWindow(window);
    PostMessageA(window, WM_KEYDOWN, VK_ESCAPE, 0);  // within the grace period: no password
    DWORD exitCode = 99;
    EXPECT_TRUE(saver.waitForExit(5000, exitCode));
    EXPECT_EQ(exitCode, 0u);

    ASSERT_EQ(shot.width, 1280);
    ASSERT_EQ(shot.height, 1024);
    CreateDirectoryA("screenshots", nullptr);
    EXPECT_TRUE(shot.saveBmp("screenshots\\two-monitors.bmp"));
    const Region rightStrip = {1024, 0, 1280, 1024}, bottomStrip = {0, 768, 1024, 1024};
    EXPECT_GT(countPixels(shot, rightStrip, isCell), 1000) << "no cells right of the primary";
    EXPECT_GT(countPixels(shot, bottomStrip, isCell), 1000) << "no cells below the primary";
    // The frame rate at the top left and the date and time at the top right of
    // the primary; no text on the second monitor's own part.
    const int line = 768 / 50;
    EXPECT_GT(countPixels(shot, {0, line, 1024 / 10, 3 * line}, isText), 30);
    EXPECT_GT(countPixels(shot, {1024 * 3 / 4, line, 1024, 3 * line}, isText), 100);
    EXPECT_EQ(countPixels(shot, rightStrip, isText) + countPixels(shot, bottomStrip, isText), 0);
}

TEST_F(TwoScreens, TheFadeInCoversEveryMonitor) {
    FreshSettingsKey::setDword("000_014", 1);  // "Enable blending on open"
    SaverProcess saver("/s");
    HWND window = saver.waitForWindow(saverClass, 10000);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_LAYERED);
    RECT area = {};
    GetWindowRect(window, &area);
    const RECT screen = virtualScreen();
    EXPECT_TRUE(EqualRect(&area, &screen));
    PostMessageA(window, WM_KEYDOWN, 'Q', 0);
    DWORD exitCode = 99;
    EXPECT_TRUE(saver.waitForExit(5000, exitCode));
}

}  // namespace
