#include "test_window.h"

#include <string>

TestWindow::TestWindow(int clientWidth, int clientHeight, WNDPROC procedure) {
    // One class per procedure, so that tests can give the window their own.
    std::string className = "VivarellTestWindow" + std::to_string(reinterpret_cast<uintptr_t>(procedure));
    WNDCLASSA windowClass = {};
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = className.c_str();
    RegisterClassA(&windowClass);  // fails harmlessly when it exists already
    RECT rect = {0, 0, clientWidth, clientHeight};
    AdjustWindowRect(&rect, WS_POPUP, FALSE);
    window_ = CreateWindowExA(0, className.c_str(), "test", WS_POPUP | WS_VISIBLE, 0, 0, rect.right - rect.left,
                              rect.bottom - rect.top, nullptr, nullptr, windowClass.hInstance, nullptr);
    if (window_ != nullptr) dc_ = GetDC(window_);
    pumpMessages();
}

TestWindow::~TestWindow() {
    if (window_ == nullptr) return;
    ReleaseDC(window_, dc_);
    DestroyWindow(window_);
    pumpMessages();
}

void TestWindow::pumpMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}
