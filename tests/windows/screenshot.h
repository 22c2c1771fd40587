#pragma once
// Copies a window's area of the screen into a 24-bit BMP file, so that a person
// can look at what a test showed.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;  // 0x00RRGGBB, top row first

    bool empty() const { return pixels.empty(); }
    // How many different colours it shows.
    size_t colourCount() const;
    bool saveBmp(const std::string& path) const;
};

// The window as it stands on the screen, its frame included.
Screenshot captureWindow(HWND window);
// Only the window's client area.
Screenshot captureClient(HWND window);

// The screen's DPI as the display reports it, whatever a window is told.
int systemDpi();
