#pragma once
// Saver: the program's one object, made by WinMain for the run mode of its
// command line. It holds the settings, the effect and the music player, loads the
// settings once, and does the mode's work: the password change, the settings
// dialog, or a run of the saver window.

#include <windows.h>

#include "config/settings_dialog.h"
#include "host/command_line.h"
#include "life/life_effect.h"
#include "music/music_player.h"
#include "saver/saver_settings.h"

class Saver {
public:
    Saver(HINSTANCE instance, const CommandLine& commandLine)
        : music(settings, commandLine.mode), instance_(instance), commandLine_(commandLine) {}
    Saver(const Saver&) = delete;
    Saver& operator=(const Saver&) = delete;

    void run(int showCommand);

    // Loads every setting, defaults first, or saves them; false when the
    // settings key cannot be opened.
    bool exchangeSettings(bool write);
    // The settings dialog over the loaded settings, which OK saves; the dialog's result.
    INT_PTR configure(SettingsDialog& dialog, HWND owner);

    // The parts that the modes work on.
    SaverSettings settings;
    KeptSettings kept;
    LifeEffect effect;
    MusicPlayer music;

private:
    HINSTANCE instance_;
    CommandLine commandLine_;
};
