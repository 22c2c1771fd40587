// What the running saver draws, read from the screen: a living colony in the
// colours of the age ramp, the stored settings that change it, the text of
// the overlays over it and the caption of a colony started from a pattern.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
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

// Text drawn on the black background shows in the overlays' grey, the same in
// red, green and blue, which none of the configured stage colours is.
bool isText(uint32_t pixel) {
    const uint32_t red = pixel >> 16, green = pixel >> 8 & 0xFF, blue = pixel & 0xFF;
    return red >= 64 && red == green && red == blue;
}

// Text pixels in the rows from top to bottom (exclusive) of the shot.
int textPixelsInRows(const Screenshot& shot, int top, int bottom) {
    int count = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, shot.height); ++y)
        for (int x = 0; x < shot.width; ++x) count += isText(shot.pixels[size_t(y) * size_t(shot.width) + size_t(x)]);
    return count;
}

// A caption line's height on the screen (characters are 15 pixels high at 96 DPI).
int captionLineHeight() { return 15 * systemDpi() / 96; }

// Full screen, the configured colours, nothing at the top, the saver ended
// within the grace period.
struct FullScreenShots {
    std::vector<Screenshot> shots;
};
FullScreenShots runFullScreen(const std::vector<DWORD>& shotTimes) {
    FullScreenShots result;
    SaverProcess saver("/s");
    HWND window = saver.waitForWindow(saverClass, 10000);
    EXPECT_NE(window, nullptr);
    if (window == nullptr) return result;
    DWORD waited = 0;
    for (DWORD time : shotTimes) {
        pumpFor(time - waited);
        waited = time;
        result.shots.push_back(captureWindow(window));
    }
    PostMessageA(window, WM_KEYDOWN, VK_ESCAPE, 0);
    DWORD exitCode = 99;
    EXPECT_TRUE(saver.waitForExit(5000, exitCode));
    EXPECT_EQ(exitCode, 0u);
    return result;
}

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

// Started on a gallery pattern, the full-screen saver names it, its rule and
// its kind at the bottom left of the screen for its first seconds; the caption
// has faded when eight more seconds have passed, and with the switch off there
// is none at all.
TEST_F(LifeEffectTest, AGalleryPatternIsNamedAtTheBottomLeftForItsFirstSecondsOnly) {
    for (DWORD showNames : {1u, 0u}) {
        SCOPED_TRACE(showNames ? "shown" : "switched off");
        FreshSettingsKey::setDword("000_103", 0);
        FreshSettingsKey::setDword("000_112", 1);  // the gallery
        FreshSettingsKey::setString("000_113", "Gosper glider gun");
        FreshSettingsKey::setDword("000_116", showNames);
        const FullScreenShots run = runFullScreen({2000, 10000});
        ASSERT_EQ(run.shots.size(), 2u);
        const Screenshot &first = run.shots[0], &later = run.shots[1];
        ASSERT_FALSE(first.empty());
        const int line = captionLineHeight(), bottom = first.height - line;
        if (showNames) {
            CreateDirectoryA("screenshots", nullptr);
            EXPECT_TRUE(first.saveBmp("screenshots\\caption-shown.bmp"));
            EXPECT_TRUE(later.saveBmp("screenshots\\caption-faded.bmp"));
            // Three lines: the name, the rule and the kind, over the bottom line's margin.
            EXPECT_GT(textPixelsInRows(first, bottom - 3 * line, bottom), 300);
            EXPECT_EQ(textPixelsInRows(first, 0, bottom - 3 * line) + textPixelsInRows(first, bottom, first.height), 0);
        } else {
            EXPECT_EQ(textPixelsInRows(first, 0, first.height), 0);
        }
        EXPECT_EQ(textPixelsInRows(later, 0, later.height), 0);
    }
}

// A folder whose only file cannot be read runs soups, and the caption says
// why in the lines that it needs: here two of the 100 characters that fit.
TEST_F(LifeEffectTest, AFileThatCannotBeUsedIsNamedWithItsReasonInTheLinesItNeeds) {
    CreateDirectoryA("refused-patterns", nullptr);
    FILE* file = std::fopen("refused-patterns\\broken.rle", "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("x = 3\nbo!\n", file);  // no y in the header
    std::fclose(file);
    char folder[MAX_PATH] = {};
    ASSERT_GT(GetFullPathNameA("refused-patterns", sizeof folder, folder, nullptr), 0u);
    FreshSettingsKey::setDword("000_103", 0);
    FreshSettingsKey::setDword("000_112", 2);  // a folder
    FreshSettingsKey::setString("000_114", folder);
    const FullScreenShots run = runFullScreen({2000});
    DeleteFileA("refused-patterns\\broken.rle");
    RemoveDirectoryA("refused-patterns");
    ASSERT_EQ(run.shots.size(), 1u);
    const Screenshot& shot = run.shots[0];
    ASSERT_FALSE(shot.empty());
    CreateDirectoryA("screenshots", nullptr);
    EXPECT_TRUE(shot.saveBmp("screenshots\\caption-refused.bmp"));
    const int line = captionLineHeight(), bottom = shot.height - line;
    EXPECT_GT(textPixelsInRows(shot, bottom - 2 * line, bottom - line), 300) << "a long line of text";
    EXPECT_GT(textPixelsInRows(shot, bottom - line, bottom), 100) << "the rest of it";
    EXPECT_EQ(textPixelsInRows(shot, 0, bottom - 2 * line) + textPixelsInRows(shot, bottom, shot.height), 0)
        << "two lines only";
}

}  // namespace
