#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "common/system_calls.h"
#include "host/saver_run.h"
#include "message_box_recorder.h"
#include "music/music_calls.h"
#include "players.h"
#include "replaced.h"
#include "settings_key.h"
#include "test_window.h"

namespace {

// What the saver handed to the shell and to MCI, with the time since the run began.
struct Handover {
    std::string what;  // "shell" or "mci"
    std::string verb;
    std::string file;
    INT showCommand;
    DWORD afterMs;
};
std::vector<Handover> handovers;
// Measured on the clock that the saver's music delay reads, so that a coarse tick
// count cannot make the delay look shorter than it was.
std::optional<FrameTimer> runClock;
DWORD sinceRunStart() { return DWORD(runClock->elapsedSeconds() * 1000.0); }
Players* startedByShell = nullptr;  // when set, the recorded shell call starts a player

HINSTANCE WINAPI recordShell(HWND, LPCSTR verb, LPCSTR file, LPCSTR, LPCSTR, INT showCommand) {
    handovers.push_back({"shell", verb, file, showCommand, sinceRunStart()});
    if (startedByShell != nullptr) startedByShell->start("byshell", true);
    return HINSTANCE(uintptr_t(42));
}

HWND VFWAPIV recordMci(HWND parent, HINSTANCE instance, DWORD style, LPCSTR file) {
    handovers.push_back({"mci", "", file, INT(style), sinceRunStart()});
    return MCIWndCreateA(parent, instance, style, file);
}

// Runs frames for the time given, then ends the loop.
class TimedEffect : public Effect {
public:
    explicit TimedEffect(DWORD milliseconds) : milliseconds_(milliseconds) {}
    bool start(HWND, HDC, RunMode, const SaverSettings&) override { return true; }
    bool attachWindow(HWND, HDC) override { return true; }
    bool drawFrame(HWND, HDC) override { return sinceRunStart() <= milliseconds_; }
    void resize(HWND) override {}
    void stop() override {}

private:
    DWORD milliseconds_;
};

std::string writeSilentWave() {
    char directory[MAX_PATH];
    GetTempPathA(MAX_PATH, directory);
    std::string path = std::string(directory) + "vivarell-silence.wav";
    const DWORD samples = 4000;  // half a second at 8 kHz, 8-bit mono
    std::string wave = "RIFF";
    auto put32 = [&](DWORD v) { wave.append(reinterpret_cast<const char*>(&v), 4); };
    auto put16 = [&](WORD v) { wave.append(reinterpret_cast<const char*>(&v), 2); };
    put32(36 + samples);
    wave += "WAVEfmt ";
    put32(16), put16(1), put16(1), put32(8000), put32(8000), put16(1), put16(8);
    wave += "data";
    put32(samples);
    wave.append(samples, char(0x80));
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, wave.data(), DWORD(wave.size()), &written, nullptr);
    CloseHandle(file);
    return path;
}

const char* const playerKey = "Software\\TuneBox\\Player";

DWORD playerSetting() {
    DWORD value = 0xDEAD, size = sizeof value;
    RegGetValueA(HKEY_CURRENT_USER, playerKey, "AlwaysOnTop", RRF_RT_REG_DWORD, nullptr, &value, &size);
    return value;
}

void setPlayerSetting(DWORD value) {
    RegSetKeyValueA(HKEY_CURRENT_USER, playerKey, "AlwaysOnTop", REG_DWORD, &value, sizeof value);
}

bool playerKeyExists() {
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, playerKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

class MusicTest : public testing::Test {
protected:
    void SetUp() override {
        handovers.clear();
        startedByShell = nullptr;
        musicCalls = {recordShell, recordMci};
        RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\TuneBox");
        settings_.frameRateIndex = 4;
    }
    void TearDown() override { RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\TuneBox"); }

    // Runs the saver window in-process with the effect given and the music path set.
    void run(Effect& effect, RunMode mode, const std::string& path, HWND parent = nullptr) {
        std::snprintf(settings_.musicPath, sizeof settings_.musicPath, "%s", path.c_str());
        const RunOptions options = {mode, GetModuleHandleA(nullptr), parent, SW_SHOWNORMAL, 200, 150};
        MusicPlayer music(settings_, mode);
        runClock.emplace(clockCalls);
        SaverRun(options, settings_, effect, music).run();
    }
    // Runs for the time given.
    void run(RunMode mode, const std::string& path, DWORD milliseconds, HWND parent = nullptr) {
        TimedEffect effect(milliseconds);
        run(effect, mode, path, parent);
    }

    Replaced<MusicCalls> music_{musicCalls};
    SaverSettings settings_;
    FreshSettingsKey key_;
    MessageBoxRecorder messages_;
};

TEST_F(MusicTest, ASongPlaysInTheMciWindowAfterTwoSecondsAndFallsBackToTheShell) {
    std::string song = writeSilentWave();
    run(Windowed, song, 3500);
    ASSERT_FALSE(handovers.empty());
    EXPECT_EQ(handovers[0].what, "mci");
    EXPECT_EQ(handovers[0].file, song);
    EXPECT_EQ(DWORD(handovers[0].showCommand), 0x40005188u);
    EXPECT_GE(handovers[0].afterMs, 2000u);
    EXPECT_LT(handovers[0].afterMs, 3000u);
    // This machine has no sound device: MCI reports an error and the shell takes the file.
    ASSERT_EQ(handovers.size(), 2u);
    EXPECT_EQ(handovers[1].what, "shell");
    EXPECT_EQ(handovers[1].verb, "open");
    EXPECT_EQ(handovers[1].file, song);
    EXPECT_EQ(handovers[1].showCommand, SW_SHOWNA);
    DeleteFileA(song.c_str());
}

TEST_F(MusicTest, NeverInThePreviewAndNeverForAnEmptyPath) {
    TestWindow parent(152, 112);
    run(Preview, "C:\\music\\song.wav", 3000, parent.window());
    run(Windowed, "", 3000);
    EXPECT_TRUE(handovers.empty());
    EXPECT_FALSE(playerKeyExists());
}

TEST_F(MusicTest, WaitsForTheFadeInToFinish) {
    settings_.blendOnOpen = 1;
    run(Windowed, "C:\\music\\list.m3u", 7200);
    ASSERT_EQ(handovers.size(), 1u);  // one attempt per run
    EXPECT_EQ(handovers[0].what, "shell");
    EXPECT_GE(handovers[0].afterMs, 6200u);  // 4.2 s of fading, then the 2 s delay
}

TEST_F(MusicTest, APlaylistGoesToThePlayerWhoseSettingIsRestoredAtExit) {
    setPlayerSetting(1);
    DWORD duringRun = 0xDEAD;
    struct Probe : TimedEffect {
        Probe(DWORD* seen) : TimedEffect(3000), seen_(seen) {}
        bool drawFrame(HWND window, HDC dc) override {
            if (!handovers.empty() && *seen_ == 0xDEAD) *seen_ = playerSetting();
            return TimedEffect::drawFrame(window, dc);
        }
        DWORD* seen_;
    } probe(&duringRun);
    run(probe, Windowed, "C:\\music\\list.pls");
    ASSERT_EQ(handovers.size(), 1u);
    EXPECT_EQ(handovers[0].what, "shell");
    EXPECT_EQ(handovers[0].file, "C:\\music\\list.pls");
    EXPECT_EQ(duringRun, 0u);
    EXPECT_EQ(playerSetting(), 1u);
}

TEST_F(MusicTest, ASettingOfZeroIsLeftAlone) {
    setPlayerSetting(0);
    run(Windowed, "C:\\music\\list.m3u", 2600);
    EXPECT_EQ(handovers.size(), 1u);
    EXPECT_EQ(playerSetting(), 0u);
}

DWORD exitCodeOf(const PROCESS_INFORMATION& process) {
    WaitForSingleObject(process.hProcess, 6000);
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process.hProcess, &code);
    return code;
}

TEST_F(MusicTest, APlayerRunningBeforeIsClosedAtTheStartAndNotAtExit) {
    Players players;
    PROCESS_INFORMATION before = players.start("before", true);
    startedByShell = &players;  // the shell starts the player again for the playlist
    run(Windowed, "C:\\music\\list.m3u", 3000);
    EXPECT_EQ(exitCodeOf(before), 7u);  // closed through its window
    ASSERT_EQ(handovers.size(), 1u);
    // The one the shell started is still running after the saver ended.
    EXPECT_EQ(runningPlayers(), 1);
}

TEST_F(MusicTest, APlayerStartedForThePlaylistIsClosedAtExit) {
    Players players;
    startedByShell = &players;
    run(Windowed, "C:\\music\\list.m3u", 3000);
    ASSERT_EQ(handovers.size(), 1u);
    EXPECT_EQ(runningPlayers(), 0);
}

}  // namespace
