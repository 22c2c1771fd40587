#include "host/saver_run.h"

#include "common/monitors.h"
#include "common/resource_ids.h"
#include "common/system_calls.h"
#include "config/settings_store.h"
#include "host/display_switch.h"
#include "saver/product.h"

struct SaverRun::WindowShape {
    const char* title;
    DWORD style;
    DWORD extendedStyle;
    int x, y, width, height;
    HWND parent;
};

namespace {

// Another full-screen or windowed run of the saver comes to the front instead.
bool bringRunningSaverToFront() {
    HWND running = FindWindowA(saverClassName, productName);
    if (running == nullptr || !IsWindow(running)) return false;
    SetForegroundWindow(running);
    return true;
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

void removeLayeredStyle(HWND window) {
    SetWindowLongA(window, GWL_EXSTYLE, GetWindowLongA(window, GWL_EXSTYLE) & ~LONG(WS_EX_LAYERED));
}

}  // namespace

SaverRun::SaverRun(const RunOptions& options, const SaverSettings& settings, Effect& effect, MusicPlayer& music)
    : options_(options), settings_(settings), effect_(effect), music_(music) {
    exitRules_.mode = options.mode;
    exitRules_.escapeOnly = settings.escapeOnly != 0;
}

void SaverRun::run() {
    SettingsStore::addToCounter(runCountIndex, 1);
    FrameTimer runTimer(clockCalls);
    WNDCLASSA windowClass = {};
    windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = options_.instance;
    windowClass.hIcon = LoadIconA(options_.instance, MAKEINTRESOURCEA(IDI_SAVER));
    windowClass.hbrBackground = HBRUSH(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = saverClassName;
    ScopedWindowClass registered(windowClass);
    if (!registered.registered()) {
        messageBoxCalls.show(nullptr, "RegisterClass() failed: Cannot register window class.", "Error", MB_ICONWARNING);
        return;
    }
    runWindow(runTimer);
}

// The window's shape for the run mode; false when the run must end here.
bool SaverRun::shapeWindow(WindowShape& shape) {
    const DWORD layered = settings_.blendOnOpen ? WS_EX_LAYERED : 0;
    switch (options_.mode) {
        case Preview: {
            RECT client;
            HWND parent = options_.parent;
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
            shape = {productName,
                     WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                     layered,
                     CW_USEDEFAULT,
                     CW_USEDEFAULT,
                     options_.width > 0 ? options_.width : 640,
                     options_.height > 0 ? options_.height : 480,
                     nullptr};
            return true;
        default: {
            if (bringRunningSaverToFront()) return false;
            // The switch changes the primary display alone; the window then covers
            // every monitor as they stand after it.
            const DisplayModeRecord mode = {settings_.displayWidth, settings_.displayHeight, settings_.displayBits,
                                            settings_.displayRefresh};
            if (settings_.useDisplayMode == 1 && !switchDisplayTo(mode)) {
                messageBoxCalls.show(options_.parent, "Vivarell could not switch to the chosen display mode.",
                                     productName, MB_ICONWARNING);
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

void SaverRun::restoreDisplayMode() {
    if (options_.mode == FullScreen && settings_.useDisplayMode == 1) switchDisplayTo({0, 0, 0, 0});
}

void SaverRun::setScreenSaverRunning(BOOL running) {
    if (options_.mode == FullScreen) SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, running, nullptr, 0);
}

bool SaverRun::paused() const {
    // Minimised, and with the display powered down, the loop rests if the user
    // lets it; it always waits until the effect has started.
    return !started_ || ((minimized_ || displayOff_) && settings_.supportPowerDown);
}

float SaverRun::targetInterval() const {
    const int32_t index = settings_.frameRateIndex;
    return frameInterval(power_.savingPower() ? frameRateIndexOnBattery(index) : index);
}

// The main loop; false when it ended because the faded-in window could not be replaced.
bool SaverRun::runFrames() {
    while (dispatchMessages()) {
        if (paused()) {
            effect_.invalidate();  // for when the loop goes on
            WaitMessage();
            continue;
        }
        const float interval = targetInterval();
        if (interval != frameIntervalShown_) effect_.setFrameInterval(frameIntervalShown_ = interval);
        // Each step of the fade-in shows the picture anew.
        if (fade_.fading()) effect_.invalidate();
        if (!pacing_) pacing_.emplace(clockCalls);
        const double wait = pacing_->secondsToWait(interval, effect_.secondsUntilChange());
        if (wait > 0) {
            waiter_->wait(wait);  // whatever came meanwhile is handled first
            continue;
        }
        pacing_->startFrame(interval);
        if (fade_.fading() && fade_.step(window_) && !replaceFadedWindow()) return false;
        music_.startWhenDue(fade_.fading(), window_);
        if (!effect_.drawFrame(window_, dc_.get())) break;
    }
    return true;
}

// The faded-in window is replaced by an ordinary one at its place, which draws
// faster. False, after telling the user, when none can be made.
bool SaverRun::replaceFadedWindow() {
    HWND old = window_;
    removeLayeredStyle(old);
    RECT area;
    GetWindowRect(old, &area);
    const DWORD style = DWORD(GetWindowLongA(old, GWL_STYLE));
    const DWORD extendedStyle = DWORD(GetWindowLongA(old, GWL_EXSTYLE)) & ~DWORD(WS_EX_LAYERED);
    // Stored before anything else happens, so that destroying the old window
    // does not end the main loop.
    window_ =
        CreateWindowExA(extendedStyle, saverClassName, productName, style, area.left, area.top, area.right - area.left,
                        area.bottom - area.top, options_.parent, nullptr, options_.instance, this);
    if (window_ == nullptr) {
        window_ = old;
        messageBoxCalls.show(nullptr, "The saver window could not be re-created after fading.", "Fade-in",
                             MB_ICONWARNING);
        return false;
    }
    WindowDc oldDc = std::move(dc_);
    dc_ = WindowDc(window_);
    effect_.attachWindow(window_, dc_.get());
    power_.watch(window_);
    effect_.invalidate();
    effect_.drawFrame(window_, dc_.get());
    ShowWindow(window_, options_.showCommand);
    oldDc.reset();
    ShowWindow(old, SW_HIDE);
    DestroyWindow(old);
    return true;
}

// Destroys the window if it is still there when the run ends (the loop can end
// while it exists), without posting another quit message.
void SaverRun::discardWindow() {
    HWND window = window_;
    window_ = nullptr;
    if (IsWindow(window)) DestroyWindow(window);
}

void SaverRun::runWindow(FrameTimer& runTimer) {
    WindowShape shape;
    if (!shapeWindow(shape)) return;
    window_ = CreateWindowExA(shape.extendedStyle, saverClassName, shape.title, shape.style, shape.x, shape.y,
                              shape.width, shape.height, shape.parent, nullptr, options_.instance, this);
    if (window_ == nullptr) {
        messageBoxCalls.show(nullptr, "CreateWindow() failed: Returned window handle was NULL.", "Error",
                             MB_ICONWARNING);
        restoreDisplayMode();
        return;
    }
    if (shape.extendedStyle & WS_EX_LAYERED) fade_.begin(window_);
    setScreenSaverRunning(TRUE);
    dc_ = WindowDc(window_);
    if (!effect_.start(window_, dc_.get(), options_.mode, settings_)) {
        dc_.reset();
        setScreenSaverRunning(FALSE);
        restoreDisplayMode();
        discardWindow();
        return;
    }
    started_ = true;
    power_.watch(window_);
    if (options_.mode != Preview) SetForegroundWindow(window_);
    ShowWindow(window_, options_.showCommand);
    waiter_.emplace();
    const bool replaced = runFrames();
    waiter_.reset();

    effect_.stop();
    dc_.reset();
    setScreenSaverRunning(FALSE);
    restoreDisplayMode();
    if (replaced) {
        SettingsStore::addToCounter(totalRunSecondsIndex, float(runTimer.elapsedSeconds()));
        music_.finish();
    }
    discardWindow();
}
