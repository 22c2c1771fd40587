/*
 * Starts the chosen music once a run and undoes its effects at the end. The frame loop calls
 * startWhenDue until the delay has passed; the path then decides between an MCI window owned here
 * and the external player opened through the shell. An MCI error closes the window and hands the
 * file to the shell. What the start learned about the player, whether it was running and its old
 * setting, is kept for finish.
 */
#include "music/music_player.h"

#include <shellapi.h>
#include <vfw.h>

#include "common/scoped_handles.h"
#include "common/scrambled_text.h"
#include "common/scrambled_texts.h"
#include "common/system_calls.h"
#include "music/music_calls.h"
#include "music/music_route.h"
#include "music/process_list.h"

MusicCalls musicCalls = {ShellExecuteA, MCIWndCreateA};

namespace {

bool pathSelectsExternalPlayer(const char* musicPath) {
    // The temporaries last until the end of the full expression, so their text is valid for the
    // whole call.
    return selectsExternalPlayer(musicPath, ScrambledText(scrambled::externalPlayerMarker1).text(),
                                 ScrambledText(scrambled::externalPlayerMarker2).text());
}

bool playerIsRunning() {
    DWORD id = 0;
    return bool(findProcess(ScrambledText(scrambled::playerProcessName).text(), &id));
}

void closePlayer() { closeProcess(ScrambledText(scrambled::playerProcessName).text()); }

// Opens the player's settings key (creating it); empty when it cannot.
ScopedKey openPlayerSettings() {
    ScopedKey key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, ScrambledText(scrambled::playerSettingsKey).text(), 0, nullptr, 0,
                        KEY_READ | KEY_WRITE, nullptr, key.receive(), nullptr) != ERROR_SUCCESS)
        key.reset();
    return key;
}

void writePlayerSetting(HKEY key, DWORD value) {
    RegSetValueExA(key, ScrambledText(scrambled::playerSettingsValue).text(), 0, REG_DWORD,
                   reinterpret_cast<const BYTE*>(&value), sizeof value);
}

// The player's setting is cleared while the saver plays; the old value is kept for the exit.
uint32_t clearPlayerSetting() {
    ScopedKey key = openPlayerSettings();
    if (!key) return 0;
    DWORD value = 0, size = sizeof value;
    // A missing value, or one that is not four bytes long, counts as 0, which also means nothing
    // to restore.
    if (RegQueryValueExA(key.get(), ScrambledText(scrambled::playerSettingsValue).text(), nullptr, nullptr,
                         reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
        size != sizeof value)
        value = 0;
    if (value != 0) writePlayerSetting(key.get(), 0);
    return value;
}

void restorePlayerSetting(uint32_t value) {
    ScopedKey key = openPlayerSettings();
    if (key) writePlayerSetting(key.get(), value);
}

void openWithShell(const char* musicPath) {
    musicCalls.shellExecute(nullptr, ScrambledText(scrambled::shellVerb).text(), musicPath, nullptr, nullptr,
                            SW_SHOWNA);
}

}  // namespace

void MusicPlayer::startWhenDue(bool fading, HWND window) {
    if (!musicMayStart(path(), mode_, fading)) return;
    // The clock starts on the first frame that passes the test above, so time spent fading in does
    // not count.
    if (!delayTimer_) delayTimer_.emplace(clockCalls);
    // At exactly 2.0 seconds it still waits; the first frame beyond that starts the music.
    if (delayTimer_->elapsedSeconds() <= musicDelaySeconds || started_) return;
    // Set before the attempt, so a failed start is not tried again on every later frame.
    started_ = true;
    if (!pathSelectsExternalPlayer(path())) {
        endPlayback();
        play(window);
        return;
    }
    // Must be noted before the player is closed, because finish closes only a player that was not
    // running beforehand.
    playerWasRunning_ = playerIsRunning();
    if (playerWasRunning_) closePlayer();
    // Cleared before the shell opens the playlist, so the player starts with the setting already
    // at 0.
    savedPlayerValue_ = clearPlayerSetting();
    openWithShell(path());
}

void MusicPlayer::onPlaybackError(LPARAM errorCode) {
    if (errorCode == 0) return;
    // The failed window goes first, whether or not the shell then takes the file.
    endPlayback();
    if (path()[0] == '\0' || mode_ == Preview || handedToShellAfterError_) return;
    handedToShellAfterError_ = true;
    openWithShell(path());
}

void MusicPlayer::stopForPowerDown() { endPlayback(); }

void MusicPlayer::finish() {
    bool played = path()[0] != '\0' && mode_ != Preview;
    // A player that the saver's playlist started is closed; one the user had running was closed at the start.
    if (played && pathSelectsExternalPlayer(path()) && !playerWasRunning_) closePlayer();
    // Writes only a value that clearPlayerSetting replaced with 0.
    if (savedPlayerValue_ != 0) restorePlayerSetting(savedPlayerValue_);
}

void MusicPlayer::play(HWND parent) {
    // Never visible, so neither the play bar nor MCI's own error dialogs appear.
    const DWORD style =
        WS_CHILD | MCIWNDF_NOMENU | MCIWNDF_NOTIFYANSI | MCIWNDF_NOTIFYMODE | MCIWNDF_NOTIFYERROR | MCIWNDF_NOERRORDLG;
    playbackWindow_ = musicCalls.createMciWindow(parent, nullptr, style, path());
    // Creation can fail and give null; then nothing plays and later stops do nothing.
    if (playbackWindow_ != nullptr) SendMessageA(playbackWindow_, MCI_PLAY, 0, 0);
}

void MusicPlayer::endPlayback() {
    if (playbackWindow_ != nullptr) SendMessageA(playbackWindow_, MCI_STOP, 0, 0);
    closePlayback();
}

void MusicPlayer::closePlayback() {
    if (playbackWindow_ == nullptr) return;
    SendMessageA(playbackWindow_, WM_CLOSE, 0, 0);
    playbackWindow_ = nullptr;
}
