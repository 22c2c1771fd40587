/*
 * Plays one file in an MCI window made as a child of the given parent, then stops and closes it;
 * without a window, stopping and closing do nothing.
 */
#include "saver/mci_playback.h"

#include <windows.h>

#include <vfw.h>

#include "common/system_calls.h"

void MciPlayback::play(const char* path, HWND parent) {
    // Never visible, so neither the play bar nor MCI's own error dialogs appear.
    const DWORD style =
        WS_CHILD | MCIWNDF_NOMENU | MCIWNDF_NOTIFYANSI | MCIWNDF_NOTIFYMODE | MCIWNDF_NOTIFYERROR | MCIWNDF_NOERRORDLG;
    window = musicCalls.createMciWindow(parent, nullptr, style, path);
    if (window != nullptr) SendMessageA(window, MCI_PLAY, 0, 0);
}

void MciPlayback::stop() {
    if (window != nullptr) SendMessageA(window, MCI_STOP, 0, 0);
}

void MciPlayback::close() {
    if (window == nullptr) return;
    SendMessageA(window, WM_CLOSE, 0, 0);
    // Cleared so that a second close sends nothing to a dead handle.
    window = nullptr;
}
