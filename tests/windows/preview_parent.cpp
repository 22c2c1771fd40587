/*
 * Creates a visible popup window for a saver to put its preview child in, and polls until that
 * child shows up.
 */
#include "preview_parent.h"

#include "saver_process.h"

PreviewParent::PreviewParent(int width, int height) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "VivarellPreviewParent";
    // A second parent in the same process fails to register the class again, but its window can
    // still use the existing one.
    RegisterClassA(&windowClass);
    RECT rect = {0, 0, width, height};
    AdjustWindowRect(&rect, WS_POPUP, FALSE);
    window_ =
        CreateWindowExA(0, windowClass.lpszClassName, "parent", WS_POPUP | WS_VISIBLE, 100, 100, rect.right - rect.left,
                        rect.bottom - rect.top, nullptr, nullptr, windowClass.hInstance, nullptr);
}

void PreviewParent::destroy() {
    if (window_ != nullptr) DestroyWindow(window_);
    // Cleared so that the destructor does nothing after an explicit destroy().
    window_ = nullptr;
}

HWND PreviewParent::waitForChild(DWORD milliseconds) const {
    const DWORD start = GetTickCount(), limit = withStartAllowance(milliseconds);
    for (;;) {
        HWND child = FindWindowExA(window_, nullptr, "WindowsScreenSaverClass", nullptr);
        if (child != nullptr && IsWindowVisible(child)) return child;
        // Unsigned subtraction keeps the elapsed time right when the tick count wraps.
        if (GetTickCount() - start >= limit) return nullptr;
        pumpFor(50);
    }
}
