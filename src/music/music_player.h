#pragma once
// MusicPlayer: the chosen song or playlist plays once, a little after the saver
// appears, in a hidden MCI window or, for playlists, in the external player. The
// external player is closed again and its one setting restored at exit.

#include <windows.h>

#include <cstdint>
#include <optional>

#include "common/frame_timer.h"
#include "saver/run_mode.h"
#include "saver/saver_settings.h"

// What the MCI window sends its parent when playback fails.
constexpr UINT mciErrorNotification = WM_USER + 205;

class MusicPlayer {
public:
    // The settings give the path when the music starts: loaded by then.
    MusicPlayer(const SaverSettings& settings, RunMode mode) : settings_(settings), mode_(mode) {}
    ~MusicPlayer() { closePlayback(); }
    MusicPlayer(const MusicPlayer&) = delete;
    MusicPlayer& operator=(const MusicPlayer&) = delete;

    // Every frame of the run: the one start, once the delay after the first frame
    // on which music may start has passed (not while fading is true). The MCI
    // window is a child of window, which receives its notifications.
    void startWhenDue(bool fading, HWND window);
    // The MCI window's error notification: the shell takes the file, once a run.
    void onPlaybackError(LPARAM errorCode);
    void stopForPowerDown();
    // The exit step: closes the player that the playlist started and gives its
    // setting back.
    void finish();

    // The hidden MCI window while it plays, else null.
    HWND playbackWindow() const { return playbackWindow_; }

private:
    const char* path() const { return settings_.musicPath; }
    void play(HWND parent);
    void endPlayback();
    void closePlayback();

    const SaverSettings& settings_;
    RunMode mode_;
    HWND playbackWindow_ = nullptr;
    std::optional<FrameTimer> delayTimer_;  // from the first frame on which music may start
    bool started_ = false;
    bool handedToShellAfterError_ = false;  // MCI reports several errors for one file
    bool playerWasRunning_ = false;
    uint32_t savedPlayerValue_ = 0;
};
