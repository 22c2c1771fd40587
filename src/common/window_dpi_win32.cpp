#include "common/window_dpi.h"

#include "common/scoped_handles.h"
#include "common/system_library.h"

int32_t windowDpi(HWND window) {
    // Windows before 10 has no per-window DPI; all its windows use the system's.
    using GetDpiForWindowEntry = UINT(WINAPI*)(HWND);
    auto getDpiForWindow = libraryFunction<GetDpiForWindowEntry>(GetModuleHandleA("user32.dll"), "GetDpiForWindow");
    if (getDpiForWindow != nullptr) {
        const UINT dpi = getDpiForWindow(window);
        if (dpi != 0) return int32_t(dpi);
    }
    WindowDc screen(nullptr);
    const int dpi = screen.get() != nullptr ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 0;
    return dpi > 0 ? dpi : standardDpi;
}
