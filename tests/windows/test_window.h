#pragma once
// A plain top-level window with its own device context, of a given client size,
// for tests that draw or send messages. Destroyed with the object.

#include <windows.h>

class TestWindow {
public:
    TestWindow(int clientWidth, int clientHeight, WNDPROC procedure = DefWindowProcA);
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    HWND window() const { return window_; }
    HDC dc() const { return dc_; }
    // Sends and dispatches whatever is queued for this thread.
    static void pumpMessages();

private:
    HWND window_ = nullptr;
    HDC dc_ = nullptr;
};
