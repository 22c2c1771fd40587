// What the running saver draws, read from the screen: a living colony in the
// colours of the age ramp, the stored settings that change it, and the text of
// the overlays over it.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "life/cell_look.h"
#include "life/runtime_random.h"
#include "saver_process.h"
#include "screenshot.h"
#include "settings_key.h"

namespace {

constexpr const char* saverClass = "WindowsScreenSaverClass";
constexpr uint32_t black = 0x000000;

// The 8-bit colours of the age ramp from the default stage colours.
std::vector<uint32_t> defaultRamp() {
    CellLook look;
    RuntimeRandom unused;
    int32_t young = 0x0000FFFF, mid = 0x000000FF, old = 0x00FF0000;
    look.buildColours(young, mid, old, false, unused);
    std::vector<uint32_t> ramp;
    for (const RgbaColour& c : look.colourRamp)
        ramp.push_back(uint32_t(c.red * 255 + 0.5f) << 16 | uint32_t(c.green * 255 + 0.5f) << 8 |
                       uint32_t(c.blue * 255 + 0.5f));
    return ramp;
}

bool closeTo(uint32_t a, uint32_t b) {
    for (int shift : {0, 8, 16})
        if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > 1) return false;
    return true;
}

bool inRamp(uint32_t colour, const std::vector<uint32_t>& ramp) {
    for (uint32_t entry : ramp)
        if (closeTo(colour, entry)) return true;
    return false;
}

std::set<uint32_t> coloursIn(const Screenshot& shot) { return {shot.pixels.begin(), shot.pixels.end()}; }

void endWithEscape(SaverProcess& saver, HWND window) {
    PostMessageA(window, WM_KEYUP, VK_ESCAPE, 0);
    DWORD exitCode = 99;
    EXPECT_TRUE(saver.waitForExit(5000, exitCode));
    EXPECT_EQ(exitCode, 0u);
}

class LifeEffectTest : public testing::Test {
protected:
    FreshSettingsKey key_;
};

TEST_F(LifeEffectTest, AWindowShowsALivingColonyInTheRampColours) {
    FreshSettingsKey::setDword("000_103", 0);  // the configured yellow, red and blue
    SaverProcess saver("/w 800x600");
    HWND window = saver.waitForWindow(saverClass, 10000);
    ASSERT_NE(window, nullptr);
    ASSERT_GT(captureOnceDrawn(window, 5000).drawnPixels(), 1000u) << "nothing drawn";
    pumpFor(1000);  // cells of several ages
    const Screenshot first = captureClient(window);
    pumpFor(500);
    const Screenshot second = captureClient(window);
    endWithEscape(saver, window);

    ASSERT_FALSE(first.pixels.empty());
    EXPECT_NE(first.pixels, second.pixels) << "the colony did not change";
    const std::vector<uint32_t> ramp = defaultRamp();
    int cellPixels = 0;
    for (uint32_t colour : first.pixels) {
        if (colour == black) continue;
        ++cellPixels;
        ASSERT_TRUE(inRamp(colour, ramp)) << std::hex << colour << " is no ramp colour";
    }
    EXPECT_GT(cellPixels, 1000);
    EXPECT_GT(coloursIn(first).size(), 3u) << "cells of several ages";
}

TEST_F(LifeEffectTest, StoredSettingsChangeWhatIsDrawn) {
    const DWORD green = 0x0000FF00, white = 0x00FFFFFF;
    FreshSettingsKey::setDword("000_100", green);
    FreshSettingsKey::setDword("000_101", green);
    FreshSettingsKey::setDword("000_102", green);
    FreshSettingsKey::setDword("000_103", 0);
    FreshSettingsKey::setDword("000_104", 90);  // large cells
    FreshSettingsKey::setDword("000_108", white);
    SaverProcess saver("/w 800x600");
    HWND window = saver.waitForWindow(saverClass, 10000);
    ASSERT_NE(window, nullptr);
    pumpFor(1000);
    const Screenshot shot = captureClient(window);
    endWithEscape(saver, window);

    // Green cells with white holes on white: nothing else anywhere.
    EXPECT_EQ(coloursIn(shot), (std::set<uint32_t>{0x00FF00, 0xFFFFFF}));
}

TEST_F(LifeEffectTest, TheFrameRateAndTheDateAndTimeShowAtTheTop) {
    FreshSettingsKey::setDword("000_001", 1);  // "Show frame rate"
    FreshSettingsKey::setDword("000_013", 1);  // "Show date and time"
    FreshSettingsKey::setDword("000_103", 0);
    SaverProcess saver("/w 800x600");
    HWND window = saver.waitForWindow(saverClass, 10000);
    ASSERT_NE(window, nullptr);
    pumpFor(2500);  // past the first second, so the frame rate is a count
    const Screenshot shot = captureClient(window);
    endWithEscape(saver, window);
    ASSERT_FALSE(shot.empty());
    // For a person to read: it ends up in build/screenshots.
    CreateDirectoryA("screenshots", nullptr);
    EXPECT_TRUE(shot.saveBmp("screenshots\\overlays.bmp"));

    // The text is white added to the colony, so it is grey where it lies on the
    // black background, which no ramp colour is. It fills the second and third
    // lines from the top (a line is a fiftieth of the height): the frame rate at
    // the left, the date and time at the right.
    const int lineHeight = shot.height / 50;
    int left = 0, right = 0, elsewhere = 0;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const uint32_t pixel = shot.pixels[size_t(y) * size_t(shot.width) + size_t(x)];
            const uint32_t red = pixel >> 16, green = pixel >> 8 & 0xFF, blue = pixel & 0xFF;
            if (red < 64 || red != green || red != blue) continue;
            const bool topLines = y >= lineHeight && y < 3 * lineHeight;
            if (topLines && x < shot.width / 10)
                ++left;
            else if (topLines && x >= shot.width * 3 / 4)
                ++right;
            else
                ++elsewhere;
        }
    EXPECT_GT(left, 30);
    EXPECT_GT(right, 100);
    EXPECT_EQ(elsewhere, 0);
}

}  // namespace
