/*
 * Copies the back buffer into memory just before each swap, so tests can examine what was
 * presented. readBackAndSwap replaces the shared presented frame at every call, and at() and
 * screenshot() then work on that copy without a context.
 */
#include "presented_frame.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

PresentedFrame presented;

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
    return out << "(" << c.red << ", " << c.green << ", " << c.blue << ")";
}

Rgb PresentedFrame::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) {
        ADD_FAILURE() << x << ", " << y << " is outside the frame";
        // No byte value equals -1, so this result cannot match a real colour.
        return {-1, -1, -1};
    }
    // In a frame 4 pixels wide, (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    const unsigned char* pixel = &pixels[(size_t(y) * width + x) * 4];
    return {pixel[0], pixel[1], pixel[2]};
}

Screenshot PresentedFrame::screenshot() const {
    Screenshot shot;
    shot.width = width;
    shot.height = height;
    // The frame is stored bottom row first, so counting y down puts the top row first.
    for (int y = height - 1; y >= 0; --y)
        for (int x = 0; x < width; ++x) {
            const Rgb c = at(x, y);
            shot.pixels.push_back(uint32_t(c.red) << 16 | uint32_t(c.green) << 8 | uint32_t(c.blue));
        }
    return shot;
}

PresentedFrame readBackBuffer() {
    PresentedFrame frame;
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    frame.width = viewport[2];
    frame.height = viewport[3];
    frame.pixels.assign(size_t(frame.width) * frame.height * 4, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, frame.width, frame.height, GL_RGBA, GL_UNSIGNED_BYTE, frame.pixels.data());
    return frame;
}

BOOL WINAPI readBackAndSwap(HDC dc) {
    // Must come before the swap, which leaves the back buffer's contents undefined.
    presented = readBackBuffer();
    return SwapBuffers(dc);
}
