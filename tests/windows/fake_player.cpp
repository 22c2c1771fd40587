// A stand-in for an external player, started by the process tests under another
// name. With the argument "window" it shows a top-level window and ends with exit
// code 7 when that window closes; without it, it has no window and just waits.
// Either way it gives up by itself after a minute, so a failed test leaves nothing.

#include <windows.h>

#include <cstring>

namespace {

constexpr int closedExitCode = 7;
constexpr int gaveUpExitCode = 9;
constexpr DWORD lifetimeMs = 60000;

LRESULT CALLBACK playerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(closedExitCode);
        return 0;
    }
    if (message == WM_TIMER) {
        PostQuitMessage(gaveUpExitCode);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

int runWithWindow(HINSTANCE instance) {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = playerProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = "VivarellFakePlayer";
    RegisterClassA(&windowClass);
    HWND window = CreateWindowExA(0, windowClass.lpszClassName, "Fake player", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                  160, 120, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) return 1;
    SetTimer(window, 1, lifetimeMs, nullptr);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
    return int(message.wParam);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    if (std::strstr(commandLine, "window") != nullptr) return runWithWindow(instance);
    Sleep(lifetimeMs);
    return gaveUpExitCode;
}
