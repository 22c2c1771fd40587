// Music while the saver runs: the start step of every frame, the MCI window's
// error notification, display power-down, and the exit step.

#include <windows.h>

#include <shellapi.h>
#include <vfw.h>

#include "common/scoped_handles.h"
#include "common/scrambled_text.h"
#include "common/scrambled_texts.h"
#include "common/system_calls.h"
#include "music/music_route.h"
#include "music/process_list.h"
#include "saver/run_state.h"
#include "saver/saver_base.h"

MusicCalls musicCalls = {ShellExecuteA, MCIWndCreateA};

namespace {

bool pathSelectsExternalPlayer(const char* musicPath) {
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

void endPlayback(MciPlayback& playback) {
    playback.stop();
    playback.close();
}

// True once the delay after the first eligible frame has passed, the first time only.
bool startAttemptDue(MusicRun& musicRun) {
    if (!musicRun.delayTimer) musicRun.delayTimer.emplace(clockCalls);
    if (musicRun.delayTimer->elapsedSeconds() <= musicDelaySeconds || musicRun.musicStarted) return false;
    musicRun.musicStarted = true;
    return true;
}

}  // namespace

void SaverBase::startMusic() {
    if (!musicMayStart(musicPath, runMode, blendOnOpen != 0, layerAlpha) || !startAttemptDue(musicRun)) return;
    if (!pathSelectsExternalPlayer(musicPath)) {
        endPlayback(musicWindow);
        musicWindow.play(musicPath, saverWindow);
        return;
    }
    playerWasRunning = playerIsRunning();
    if (playerWasRunning) closePlayer();
    savedPlayerValue = clearPlayerSetting();
    openWithShell(musicPath);
}

void SaverBase::onMusicError(LPARAM errorCode) {
    if (errorCode == 0) return;
    endPlayback(musicWindow);
    if (musicPath[0] == '\0' || runMode == Preview || musicRun.handedToShellAfterError) return;
    musicRun.handedToShellAfterError = true;
    openWithShell(musicPath);
}

void SaverBase::stopMusicForPowerDown() { endPlayback(musicWindow); }

void SaverBase::finishMusic() {
    bool played = musicPath[0] != '\0' && runMode != Preview;
    // A player that the saver's playlist started is closed; one the user had running was closed at the start.
    if (played && pathSelectsExternalPlayer(musicPath) && !playerWasRunning) closePlayer();
    if (savedPlayerValue != 0) restorePlayerSetting(savedPlayerValue);
}
