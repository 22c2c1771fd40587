#pragma once
// The last frame a rendering context presented, read back just before it went
// to the window: install readBackAndSwap as glContextCalls.swapBuffers.

#include <windows.h>

#include <ostream>
#include <vector>

#include "screenshot.h"

struct Rgb {
    int red, green, blue;
};
std::ostream& operator<<(std::ostream& out, const Rgb& c);

struct PresentedFrame {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;  // RGBA rows from the bottom

    // What the frame shows at a pixel, counted from the bottom left.
    Rgb at(int x, int y) const;
    // The frame the right way up, to save for a person to look at.
    Screenshot screenshot() const;
};
extern PresentedFrame presented;

// The back buffer of the current context over its viewport.
PresentedFrame readBackBuffer();
BOOL WINAPI readBackAndSwap(HDC dc);
