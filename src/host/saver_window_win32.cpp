// The saver window procedure: ends the saver on the input its mode and settings
// name, hides the cursor of a full-screen saver, and asks for the password where
// the system needs one.

#include <windowsx.h>

#include "common/monitors.h"
#include "common/system_calls.h"
#include "common/window_owner.h"
#include "host/password_hooks.h"
#include "host/saver_run.h"

namespace {

void coverVirtualScreen(HWND window) {
    const PixelRect screen = monitorCalls.virtualScreen();
    // SWP_NOACTIVATE leaves the activation alone while the window is moved and resized.
    SetWindowPos(window, HWND_TOPMOST, screen.left, screen.top, screen.width(), screen.height(), SWP_NOACTIVATE);
}

}  // namespace

LRESULT CALLBACK SaverRun::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* run = windowOwner<SaverRun>(window, message, lParam, GWLP_USERDATA);
    if (run == nullptr) return DefWindowProcA(window, message, wParam, lParam);
    return run->handleMessage(window, message, wParam, lParam);
}

// Turns user input into the end of the run, as the exit rules decide. RequestClose goes through
// WM_CLOSE, where closeFullScreen may still refuse or ask for the password; Quit ends the main
// loop at once and leaves the window to discardWindow.
void SaverRun::respondTo(HWND window, InputEvent event, int32_t x, int32_t y) {
    const InputResponse response = exitRules_.respond(event, x, y);
    if (response == InputResponse::RequestClose) {
        // The frames go on while the password is asked for.
        if (event == InputEvent::MouseMoved) displayOff_ = false;
        closeRequested_ = true;
        PostMessageA(window, WM_CLOSE, 0, 0);
    } else if (response == InputResponse::Quit) {
        PostQuitMessage(0);
    }
}

// The cursor reappears while the password dialog is open.
bool SaverRun::passwordConfirmed(HWND window) {
    // The flag has to change before each WM_SETCURSOR, whose handler reads it: while it is set the
    // cursor is left to DefWindowProcA, afterwards it is hidden again. decideClose gets the flag
    // too, for a WM_CLOSE that arrives meanwhile.
    exitRules_.passwordDialogOpen = true;
    SendMessageA(window, WM_SETCURSOR, 0, 0);
    const bool confirmed = verifyPassword(window);
    exitRules_.passwordDialogOpen = false;
    SendMessageA(window, WM_SETCURSOR, 0, 0);
    return confirmed;
}

void SaverRun::closeFullScreen(HWND window) {
    switch (decideClose(closeRequested_, exitRules_.passwordDialogOpen, GetTickCount(), createTick_)) {
        case CloseDecision::DestroyNow:
            // DestroyWindow sends WM_DESTROY before it returns, and that posts the quit message
            // which ends the main loop.
            DestroyWindow(window);
            break;
        case CloseDecision::AskPassword:
            if (passwordConfirmed(window)) DestroyWindow(window);
            break;
        case CloseDecision::Ignore:
            break;
    }
}

// True when the system command is swallowed.
bool SaverRun::swallowsSystemCommand(WPARAM command, LPARAM lParam) {
    switch (command) {
        case SC_CLOSE:
        case SC_SCREENSAVE:
        case SC_NEXTWINDOW:
        case SC_PREVWINDOW:
            return true;
        case SC_MONITORPOWER:
            // Any other value, such as -1 for power on, clears the flag, so the loop may draw
            // again.
            displayOff_ = lParam == 1 || lParam == 2;  // low power or off
            if (displayOff_) music_.stopForPowerDown();
            // Not swallowed, so that DefWindowProcA still carries out the power change.
            return false;
        default:
            return false;
    }
}

LRESULT SaverRun::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const bool fullScreen = options_.mode == FullScreen;
    switch (message) {
        case WM_CREATE:
            createTick_ = GetTickCount();
            break;
        case WM_DESTROY:
            // The old window of the fade-in and a window being discarded no longer equal window_
            // here, so destroying them posts no quit message.
            if (window == window_) PostQuitMessage(0);
            break;
        case WM_PAINT: {
            // The picture is OpenGL's: the next frame shows it again.
            PaintDc paint(window);
            // Windows repeats WM_PAINT until the window is validated, so a paint DC is opened
            // although nothing is drawn with it.
            effect_.invalidate();
            return 0;
        }
        case WM_POWERBROADCAST:
            power_.onPowerBroadcast(wParam, lParam);
            break;
        case WM_SIZE:
            // A full-screen window is resized under WM_DISPLAYCHANGE instead.
            if (options_.mode != Windowed) break;
            minimized_ = wParam == SIZE_MINIMIZED;
            effect_.resize(window);
            break;
        case WM_DISPLAYCHANGE:
            // A monitor came, went or changed its mode: cover them all again.
            if (!fullScreen) break;
            coverVirtualScreen(window);
            effect_.resize(window);
            break;
        case WM_ACTIVATE:
        case WM_ACTIVATEAPP:
            // Zero means deactivation in both messages: WA_INACTIVE in the first, FALSE in the
            // second.
            if (wParam == 0) respondTo(window, InputEvent::Deactivated);
            break;
        case WM_CLOSE:
            // In the other modes DefWindowProcA destroys the window, which ends the loop through
            // WM_DESTROY.
            if (!fullScreen) break;
            closeFullScreen(window);
            return 0;
        case WM_SETCURSOR:
            if (!fullScreen || exitRules_.passwordDialogOpen) break;
            SetCursor(nullptr);
            // A nonzero result tells Windows that the cursor is settled.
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
            // These macros keep the sign: an x of -10 would read as 65526 through LOWORD.
            respondTo(window, InputEvent::MouseMoved, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            break;
        case WM_SYSCOMMAND:
            if (fullScreen && swallowsSystemCommand(wParam, lParam)) return 0;
            break;
        case mciErrorNotification:
            music_.onPlaybackError(lParam);
            break;
        case passwordCheckMessage:
            // Only answers the sender, 1 for confirmed; the window stays open either way.
            return verifyPassword(window) ? 1 : 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
