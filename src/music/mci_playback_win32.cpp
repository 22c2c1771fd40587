#include "music/mci_playback.h"

void MciPlayback::close() {
    if (window == nullptr) return;
    SendMessageA(window, WM_CLOSE, 0, 0);
    window = nullptr;
}
