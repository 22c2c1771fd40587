#pragma once
// MciPlayback: the hidden MCI window that plays the chosen song.

#include <windows.h>

class MciPlayback {
public:
    // Sends WM_CLOSE to the playback window, if there is one, and forgets it.
    void close();

    HWND window = nullptr;
};
