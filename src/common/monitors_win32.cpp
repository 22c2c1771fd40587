#include "common/system_calls.h"

namespace {

BOOL CALLBACK addMonitor(HMONITOR monitor, HDC, RECT*, LPARAM list) {
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    if (GetMonitorInfoA(monitor, &info)) {
        const RECT& area = info.rcMonitor;
        const Monitor found = {{area.left, area.top, area.right, area.bottom},
                               (info.dwFlags & MONITORINFOF_PRIMARY) != 0};
        auto& monitors = *reinterpret_cast<MonitorList*>(list);
        // On a desktop with more monitors than the list holds, the primary still
        // gets a colony: it carries the overlays.
        if (!monitors.push_back(found) && found.primary) monitors.back() = found;
    }
    return TRUE;
}

MonitorList listSystemMonitors() {
    MonitorList monitors;
    EnumDisplayMonitors(nullptr, nullptr, addMonitor, reinterpret_cast<LPARAM>(&monitors));
    return monitors;
}

PixelRect systemVirtualScreen() {
    const int32_t width = GetSystemMetrics(SM_CXVIRTUALSCREEN), height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    // Systems without several monitors know no virtual screen: it is the screen.
    if (width <= 0 || height <= 0) return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const int32_t left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return {left, top, left + width, top + height};
}

}  // namespace

MonitorCalls monitorCalls = {listSystemMonitors, systemVirtualScreen};
