#pragma once
// A window of the test process that hosts the saver's preview, like the display
// settings' miniature.

#include <windows.h>

#include <string>

class PreviewParent {
public:
    PreviewParent(int width, int height);
    ~PreviewParent() { destroy(); }
    PreviewParent(const PreviewParent&) = delete;
    PreviewParent& operator=(const PreviewParent&) = delete;

    void destroy();
    HWND window() const { return window_; }
    // The handle as the command line gives it: "/p " + handleText().
    std::string handleText() const { return std::to_string(uintptr_t(window_)); }
    // The saver's child once it is visible (it is found before that while being
    // created), waiting up to the time given plus the start allowance; null if
    // none came.
    HWND waitForChild(DWORD milliseconds) const;

private:
    HWND window_ = nullptr;
};
