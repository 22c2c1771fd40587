// The saver window procedure: ends the saver on the input its mode and settings
// name, hides the cursor of a full-screen saver, and asks for the password where
// the system needs one.

#include <windowsx.h>

#include "common/monitors.h"
#include "common/scoped_handles.h"
#include "common/system_calls.h"
#include "host/password_hooks.h"
#include "host/saver_window.h"
#include "saver/run_state.h"
#include "saver/saver_base.h"

DWORD windowCreateTick = 0;
bool closeRequested = false;
ExitRules exitRules;

namespace {

void requestClose(HWND window) {
    closeRequested = true;
    PostMessageA(window, WM_CLOSE, 0, 0);
}

void respondTo(HWND window, InputEvent event, int32_t x = 0, int32_t y = 0) {
    exitRules.mode = runMode;
    exitRules.escapeOnly = theSaver->escapeOnly != 0;
    InputResponse response = exitRules.respond(event, x, y);
    if (response == InputResponse::RequestClose) {
        if (event == InputEvent::MouseMoved) theSaver->suspended = false;
        requestClose(window);
    } else if (response == InputResponse::Quit) {
        PostQuitMessage(0);
    }
}

// The cursor reappears while the password dialog is open.
bool passwordConfirmed(HWND window) {
    exitRules.passwordDialogOpen = true;
    SendMessageA(window, WM_SETCURSOR, 0, 0);
    int confirmed = verifyPassword(window);
    exitRules.passwordDialogOpen = false;
    SendMessageA(window, WM_SETCURSOR, 0, 0);
    return confirmed != 0;
}

void closeFullScreen(HWND window) {
    switch (decideClose(closeRequested, exitRules.passwordDialogOpen, GetTickCount(), windowCreateTick)) {
        case CloseDecision::DestroyNow:
            DestroyWindow(window);
            break;
        case CloseDecision::AskPassword:
            if (passwordConfirmed(window)) DestroyWindow(window);
            break;
        case CloseDecision::Ignore:
            break;
    }
}

// Returns true when the system command is swallowed.
bool handleSystemCommand(WPARAM command, LPARAM lParam) {
    switch (command) {
        case SC_CLOSE:
        case SC_SCREENSAVE:
        case SC_NEXTWINDOW:
        case SC_PREVWINDOW:
            return true;
        case SC_MONITORPOWER:
            if (lParam == 1 || lParam == 2) {
                theSaver->suspended = true;
                theSaver->displayPoweredDown();
                theSaver->stopMusicForPowerDown();
            } else {
                theSaver->suspended = false;
            }
            return false;
        default:
            return false;
    }
}

void coverVirtualScreen(HWND window) {
    const PixelRect screen = monitorCalls.virtualScreen();
    SetWindowPos(window, HWND_TOPMOST, screen.left, screen.top, screen.width(), screen.height(), SWP_NOACTIVATE);
}

void paintWindow() {
    // Wine paints minimised windows too; that must not wake a minimised saver.
    if (!IsIconic(saverWindow)) theSaver->suspended = false;
    WindowDc dc(saverWindow);
    theSaver->paint(saverWindow, dc.get());
}

}  // namespace

LRESULT SaverBase::handleWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (filterWindowMessage(window, message, wParam, lParam) == 1) return 1;
    bool fullScreen = runMode == FullScreen;
    switch (message) {
        case WM_CREATE:
            windowCreateTick = GetTickCount();
            break;
        case WM_DESTROY:
            if (window == saverWindow) PostQuitMessage(0);
            break;
        case WM_SIZE:
            if (runMode == Windowed) {
                suspended = wParam == SIZE_MINIMIZED;
                resize(window);
            }
            break;
        case WM_DISPLAYCHANGE:
            // A monitor came, went or changed its mode: cover them all again.
            if (!fullScreen) break;
            coverVirtualScreen(window);
            resize(window);
            break;
        case WM_ACTIVATE:
        case WM_ACTIVATEAPP:
            if (wParam == 0) respondTo(window, InputEvent::Deactivated);
            break;
        case WM_PAINT:
            if (notReady) return 0;
            paintWindow();
            break;
        case WM_CLOSE:
            if (!fullScreen) break;
            closeFullScreen(window);
            return 0;
        case WM_SETCURSOR:
            if (!fullScreen || exitRules.passwordDialogOpen) break;
            SetCursor(nullptr);
            return 1;
        case WM_KEYDOWN:
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            respondTo(window, InputEvent::KeyOrButtonDown);
            break;
        case WM_KEYUP:
            if (wParam == VK_ESCAPE) respondTo(window, InputEvent::EscapeReleased);
            break;
        case WM_MOUSEMOVE:
            respondTo(window, InputEvent::MouseMoved, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            break;
        case WM_SYSCOMMAND:
            if (fullScreen && handleSystemCommand(wParam, lParam)) return 0;
            break;
        case mciErrorNotification:
            onMusicError(lParam);
            break;
        case passwordCheckMessage:
            return verifyPassword(window);
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK saverWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (theSaver == nullptr) return DefWindowProcA(window, message, wParam, lParam);
    return theSaver->handleWindowMessage(window, message, wParam, lParam);
}
