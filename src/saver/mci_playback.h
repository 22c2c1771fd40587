#pragma once
// MciPlayback: the hidden MCI window that plays the chosen song inside the saver.

#include <windows.h>

// What the MCI window sends its parent when playback fails.
constexpr UINT mciErrorNotification = WM_USER + 205;

class MciPlayback {
public:
    // Creates the playback window as a hidden child of parent and starts playing;
    // without a window there is no music and no message.
    void play(const char* path, HWND parent);
    void stop();
    // Sends WM_CLOSE to the playback window, if there is one, and forgets it.
    void close();

    HWND window = nullptr;
};
