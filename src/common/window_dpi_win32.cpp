#include "common/window_dpi.h"

#include "common/scoped_handles.h"
#include "common/system_calls.h"

int32_t windowDpi(HWND window) {
    // Windows before 10 has no per-window DPI; all its windows use the system's.
    if (commonOptionalCalls.GetDpiForWindow != nullptr) {
        const UINT dpi = commonOptionalCalls.GetDpiForWindow(window);
        if (dpi != 0) return int32_t(dpi);
    }
    WindowDc screen(nullptr);
    const int dpi = screen.get() != nullptr ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 0;
    return dpi > 0 ? dpi : standardDpi;
}
