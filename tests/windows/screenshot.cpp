/*
 * Copies a rectangle of the screen into memory, so that tests can count its colours, wait for
 * drawing or save it as a BMP. The window captures only work out a screen rectangle and hand it to
 * captureScreen; what covers the window is therefore copied too. A window whose area cannot be
 * read gives an empty Screenshot. captureOnceDrawn repeats the client capture and pumps messages
 * in between.
 */
#include "screenshot.h"

#include <cstdio>
#include <set>

#include "common/scoped_handles.h"
#include "saver_process.h"

size_t Screenshot::colourCount() const { return std::set<uint32_t>(pixels.begin(), pixels.end()).size(); }

size_t Screenshot::drawnPixels() const {
    size_t drawn = 0;
    for (uint32_t pixel : pixels) drawn += pixel != 0;
    return drawn;
}

bool Screenshot::saveBmp(const std::string& path) const {
    // BMP rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes, and 15 + 3 = 18 is cut
    // to 16.
    const uint32_t rowBytes = (uint32_t(width) * 3 + 3) & ~3u;
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER info = {};
    file.bfType = 0x4D42;  // "BM"
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + rowBytes * uint32_t(height);
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;  // bottom-up
    info.biPlanes = 1;
    info.biBitCount = 24;
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) return false;
    std::fwrite(&file, sizeof file, 1, out);
    std::fwrite(&info, sizeof info, 1, out);
    std::vector<unsigned char> row(rowBytes, 0);
    // A positive height in the header means that the bottom row comes first in the file.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            uint32_t pixel = pixels[size_t(y) * size_t(width) + size_t(x)];
            row[size_t(x) * 3] = pixel & 0xFF;
            row[size_t(x) * 3 + 1] = (pixel >> 8) & 0xFF;
            row[size_t(x) * 3 + 2] = (pixel >> 16) & 0xFF;
        }
        std::fwrite(row.data(), 1, row.size(), out);
    }
    return std::fclose(out) == 0;
}

Screenshot captureScreen(int left, int top, int width, int height) {
    Screenshot shot;
    shot.width = width;
    shot.height = height;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = shot.width;
    info.bmiHeader.biHeight = -shot.height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap != nullptr) {
        HGDIOBJ previous = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, shot.width, shot.height, screen, left, top, SRCCOPY);
        // GDI may batch the copy; it has to be finished before the bitmap's memory is read
        // directly.
        GdiFlush();
        const uint32_t* source = static_cast<const uint32_t*>(bits);
        shot.pixels.assign(source, source + size_t(shot.width) * size_t(shot.height));
        // The fourth byte carries no colour. Cleared, it lets black equal 0, which drawnPixels
        // relies on, and equal colours compare equal.
        for (uint32_t& pixel : shot.pixels) pixel &= 0x00FFFFFF;
        SelectObject(memory, previous);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return shot;
}

Screenshot captureWindow(HWND window) {
    RECT area;
    if (!GetWindowRect(window, &area)) return Screenshot();
    return captureScreen(area.left, area.top, area.right - area.left, area.bottom - area.top);
}

Screenshot captureClient(HWND window) {
    RECT client;
    POINT origin = {0, 0};
    if (!GetClientRect(window, &client) || !ClientToScreen(window, &origin)) return Screenshot();
    return captureScreen(origin.x, origin.y, client.right, client.bottom);
}

Screenshot captureOnceDrawn(HWND window, DWORD milliseconds, size_t pixels) {
    const DWORD start = GetTickCount(), limit = withStartAllowance(milliseconds);
    for (;;) {
        Screenshot shot = captureClient(window);
        // Checked after a capture, so even a limit of 0 returns one picture.
        if (shot.drawnPixels() > pixels || GetTickCount() - start >= limit || !IsWindow(window)) return shot;
        pumpFor(100);
    }
}

int systemDpi() {
    WindowDc screen(nullptr);
    return GetDeviceCaps(screen.get(), LOGPIXELSY);
}
