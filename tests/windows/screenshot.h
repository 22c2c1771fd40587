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
    // How many of its pixels are not black.
    size_t drawnPixels() const;
    bool saveBmp(const std::string& path) const;
};

// An area of the screen, in screen pixels.
Screenshot captureScreen(int left, int top, int width, int height);
// The window as it stands on the screen, its frame included.
Screenshot captureWindow(HWND window);
// Only the window's client area.
Screenshot captureClient(HWND window);
// The client area once more than the number of pixels given are not black,
// looked at every 100 ms for up to the time given plus the start allowance (see
// saver_process.h); the last look when that never came.
Screenshot captureOnceDrawn(HWND window, DWORD milliseconds, size_t pixels = 1000);

// The screen's DPI as the display reports it, whatever a window is told.
int systemDpi();
