// What the running saver draws, read from the screen: a living colony in the
// colours of the age ramp, and the stored settings that change it.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "life/life_grid.h"
#include "saver_process.h"
#include "settings_key.h"

namespace {

constexpr const char* saverClass = "WindowsScreenSaverClass";
constexpr uint32_t black = 0x000000;

// A window's client area as the screen shows it, 0xRRGGBB per pixel, top row first.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

Screenshot capture(HWND window) {
    Screenshot shot;
    RECT client = {};
    GetClientRect(window, &client);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    shot.width = client.right;
    shot.height = client.bottom;
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = shot.width;
    info.bmiHeader.biHeight = -shot.height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap != nullptr) {
        HGDIOBJ previous = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, shot.width, shot.height, screen, origin.x, origin.y, SRCCOPY);
        GdiFlush();
        const uint32_t* source = static_cast<const uint32_t*>(bits);
        for (int i = 0; i < shot.width * shot.height; ++i) shot.pixels.push_back(source[i] & 0xFFFFFF);
        SelectObject(memory, previous);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return shot;
}

// The 8-bit colours of the age ramp from the default stage colours.
std::vector<uint32_t> defaultRamp() {
    LifeGrid grid;
    int32_t young = 0x0000FFFF, mid = 0x000000FF, old = 0x00FF0000;
    grid.buildColours(young, mid, old, false, std::rand);
    std::vector<uint32_t> ramp;
    for (const RgbaColour& c : grid.colourRamp)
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
    pumpFor(1000);
    const Screenshot first = capture(window);
    pumpFor(500);
    const Screenshot second = capture(window);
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
    const Screenshot shot = capture(window);
    endWithEscape(saver, window);

    // Green cells with white holes on white: nothing else anywhere.
    EXPECT_EQ(coloursIn(shot), (std::set<uint32_t>{0x00FF00, 0xFFFFFF}));
}

}  // namespace
