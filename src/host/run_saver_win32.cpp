// runSaver: the whole life of the saver in the Preview, FullScreen and Windowed
// modes, from loading the settings to the counters written at the end.

#include "common/frame_timer.h"
#include "common/monitors.h"
#include "common/scrambled_text.h"
#include "common/scrambled_texts.h"
#include "common/system_calls.h"
#include "config/settings_store.h"
#include "host/saver_window.h"
#include "saver/run_state.h"
#include "saver/saver_base.h"

namespace {

struct WindowShape {
    const char* title;
    DWORD style;
    DWORD extendedStyle;
    int x, y, width, height;
    HWND parent;
};

bool registerSaverClass() {
    WNDCLASSA windowClass = {};
    windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
    windowClass.lpfnWndProc = saverWindowProc;
    windowClass.hInstance = appInstance;
    windowClass.hIcon = LoadIconA(appInstance, MAKEINTRESOURCEA(100));
    windowClass.hbrBackground = HBRUSH(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = saverClassName;
    return RegisterClassA(&windowClass) != 0;
}

// Another full-screen or windowed run of the saver comes to the front instead.
bool bringRunningSaverToFront() {
    HWND running = FindWindowA(saverClassName, productName);
    if (running == nullptr || !IsWindow(running)) return false;
    SetForegroundWindow(running);
    return true;
}

// The window's shape for the run mode; false when the run must end here.
bool shapeWindow(HWND parent, WindowShape& shape) {
    DWORD layered = theSaver->blendOnOpen ? WS_EX_LAYERED : 0;
    switch (runMode) {
        case Preview: {
            RECT client;
            if (parent == nullptr || !IsWindow(parent) || !GetClientRect(parent, &client)) return false;
            shape = {"Preview",
                     WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                     0,
                     client.left,
                     client.top,
                     client.right - client.left,
                     client.bottom - client.top,
                     parent};
            return true;
        }
        case Windowed:
            // A size that is missing, zero or negative takes the default.
            if (windowWidth <= 0) windowWidth = 640;
            if (windowHeight <= 0) windowHeight = 480;
            shape = {productName,   WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                     layered,       CW_USEDEFAULT,
                     CW_USEDEFAULT, windowWidth,
                     windowHeight,  nullptr};
            return true;
        default: {
            if (bringRunningSaverToFront()) return false;
            // The switch changes the primary display alone; the window then covers
            // every monitor as they stand after it.
            if (theSaver->useDisplayMode == 1 && !switchDisplayMode(theSaver->displayWidth, theSaver->displayHeight,
                                                                    theSaver->displayBits, theSaver->displayRefresh)) {
                messageBoxCalls.show(parent, ScrambledText(scrambled::displaySwitchFailedText).text(), productName,
                                     MB_ICONWARNING);
                return false;
            }
            const PixelRect screen = monitorCalls.virtualScreen();
            shape = {productName,
                     WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                     WS_EX_TOPMOST | layered,
                     screen.left,
                     screen.top,
                     screen.width(),
                     screen.height(),
                     nullptr};
            return true;
        }
    }
}

bool switchedDisplayMode() { return runMode == FullScreen && theSaver->useDisplayMode == 1; }

void restoreDisplayMode() {
    if (switchedDisplayMode()) switchDisplayMode(0, 0, 0, 0);
}

void setScreenSaverRunning(BOOL running) {
    if (runMode == FullScreen) SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, running, nullptr, 0);
}

// Empties the queue; false once the quit message has arrived.
bool dispatchMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) return false;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return true;
}

bool fading() { return runMode != Preview && theSaver->blendOnOpen && theSaver->layerAlpha < 255; }

void paceThisFrame(SaverRun& run) {
    if (!run.pacingTimer) run.pacingTimer.emplace(clockCalls);
    paceFrame(*run.pacingTimer, theSaver->frameRateIndex);
}

// The main loop; false when it ended because the faded-in window could not be replaced.
bool runFrames(SaverRun& run) {
    while (dispatchMessages()) {
        if ((theSaver->suspended && theSaver->supportPowerDown) || theSaver->notReady) {
            WaitMessage();
            continue;
        }
        if (fading() && !fadeStep(run)) return false;
        paceThisFrame(run);
        theSaver->startMusic();
        if (theSaver->renderFrame(saverWindow, run.dc.get()) < 0) break;
        Sleep(0);
    }
    return true;
}

// Destroys the window if it is still there when the run ends (the loop can end
// while it exists), without posting another quit message.
void discardSaverWindow() {
    HWND window = saverWindow;
    saverWindow = nullptr;
    if (IsWindow(window)) DestroyWindow(window);
}

// Ends a run whose saver object did not initialise.
void endEarly(SaverRun& run) {
    run.dc.reset();
    setScreenSaverRunning(FALSE);
    restoreDisplayMode();
    discardSaverWindow();
}

void runWindow(HWND parent, int showCommand, FrameTimer& runTimer) {
    closeRequested = false;
    exitRules = ExitRules();
    WindowShape shape;
    if (!shapeWindow(parent, shape)) return;
    theSaver->suspended = true;
    saverWindow = CreateWindowExA(shape.extendedStyle, saverClassName, shape.title, shape.style, shape.x, shape.y,
                                  shape.width, shape.height, shape.parent, nullptr, appInstance, nullptr);
    if (saverWindow == nullptr) {
        messageBoxCalls.show(nullptr, "CreateWindow() failed: Returned window handle was NULL.", "Error",
                             MB_ICONWARNING);
        restoreDisplayMode();
        return;
    }
    if (theSaver->blendOnOpen) prepareFade();
    setScreenSaverRunning(TRUE);
    SaverRun run = {parent, showCommand, WindowDc(saverWindow), {}, {}};
    if (theSaver->initialize(saverWindow, run.dc.get()) < 0) return endEarly(run);

    theSaver->notReady = false;
    if (runMode != Preview) SetForegroundWindow(saverWindow);
    ShowWindow(saverWindow, showCommand);
    bool replaced = runFrames(run);

    theSaver->shutdown(saverWindow, run.dc.get());
    run.dc.reset();
    setScreenSaverRunning(FALSE);
    restoreDisplayMode();
    if (replaced) {
        SettingsStore::addToCounter(totalRunSecondsIndex, float(runTimer.elapsedSeconds()));
        theSaver->finishMusic();
        theSaver->finish();
    }
    discardSaverWindow();
}

}  // namespace

void runSaver(HWND parent, int showCommand) {
    theSaver->exchangeAllSettings(parent, false, 0);
    theSaver->runCount = SettingsStore::addToCounter(runCountIndex, 1);
    FrameTimer runTimer(clockCalls);
    if (theSaver->canRun() < 0) return;
    if (!registerSaverClass()) {
        messageBoxCalls.show(nullptr, "RegisterClass() failed: Cannot register window class.", "Error", MB_ICONWARNING);
        return;
    }
    runWindow(parent, showCommand, runTimer);
    UnregisterClassA(saverClassName, appInstance);
}
