#pragma once
// SaverRun: one run of the saver window in the Preview, FullScreen and Windowed
// modes, from the run counter to the counters written at the end: the window and
// its procedure, the exit rules, the fade-in and the main loop that draws the
// effect. The window procedure finds the run in GWLP_USERDATA.

#include <windows.h>

#include <cstdint>
#include <optional>

#include "common/frame_timer.h"
#include "common/scoped_handles.h"
#include "host/exit_rules.h"
#include "host/fade_in.h"
#include "host/frame_waiter.h"
#include "host/power_watch.h"
#include "music/music_player.h"
#include "saver/effect.h"
#include "saver/saver_settings.h"

constexpr const char* saverClassName = "WindowsScreenSaverClass";
constexpr UINT passwordCheckMessage = 0x8000;

struct RunOptions {
    RunMode mode = Windowed;
    HINSTANCE instance = nullptr;
    HWND parent = nullptr;  // the preview's parent window
    int showCommand = SW_SHOWNORMAL;
    int32_t width = 0;  // outer size in the Windowed mode; 0 or less takes the default
    int32_t height = 0;
};

class SaverRun {
public:
    // The settings are loaded by now.
    SaverRun(const RunOptions& options, const SaverSettings& settings, Effect& effect, MusicPlayer& music);
    SaverRun(const SaverRun&) = delete;
    SaverRun& operator=(const SaverRun&) = delete;

    void run();

private:
    struct WindowShape;

    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    bool shapeWindow(WindowShape& shape);
    void runWindow(FrameTimer& runTimer);
    bool runFrames();
    bool paused() const;
    // The frame interval of the target frame rate, at most 30 a second on battery.
    float targetInterval() const;
    bool replaceFadedWindow();
    void restoreDisplayMode();
    void setScreenSaverRunning(BOOL running);
    void discardWindow();

    void respondTo(HWND window, InputEvent event, int32_t x = 0, int32_t y = 0);
    bool passwordConfirmed(HWND window);
    void closeFullScreen(HWND window);
    bool swallowsSystemCommand(WPARAM command, LPARAM lParam);

    const RunOptions options_;
    const SaverSettings& settings_;
    Effect& effect_;
    MusicPlayer& music_;

    HWND window_ = nullptr;  // replaced when the fade-in re-creates the window
    WindowDc dc_;
    ExitRules exitRules_;
    FadeIn fade_;
    std::optional<FramePacing> pacing_;  // started by the first frame
    std::optional<FrameWaiter> waiter_;  // while the loop runs
    PowerWatch power_;
    float frameIntervalShown_ = -1.0f;  // as the effect was last told
    DWORD createTick_ = 0;              // the grace period for closing starts at WM_CREATE
    bool closeRequested_ = false;       // user input asked a full-screen saver to end
    bool started_ = false;              // the effect started: frames may be drawn
    bool minimized_ = false;            // a Windowed saver
    bool displayOff_ = false;           // a FullScreen saver's display is powered down
};
