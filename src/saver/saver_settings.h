#pragma once
// The host's settings as plain records: what the host, the settings dialog and the
// music agree on. The registry holds each at an index of group 0
// (config/saver_settings_win32.cpp).

#include <cstdint>

// Switches are 0 or 1 as stored; a damaged value other than 1 counts as on where
// the code tests for nonzero, as it always has.
struct SaverSettings {
    int32_t showFrameRate = 0;
    int32_t supportPowerDown = 1;
    int32_t showDateTime = 0;
    int32_t frameRateIndex = 3;  // 60 fps; see frameInterval in common/frame_timer.h
    int32_t useDisplayMode = 0;  // switch the display to the mode below for full-screen runs
    int32_t displayWidth = 0;
    int32_t displayHeight = 0;
    int32_t displayBits = 0;
    int32_t displayRefresh = 0;
    int32_t blendOnOpen = 0;   // fade the saver window in
    int32_t blendOnClose = 0;  // stored, never offered; the dialog saves it off
    int32_t escapeOnly = 0;
    char musicPath[260] = {};  // MAX_PATH
};

// Values that earlier versions stored and this one no longer uses. They are read
// and written back unchanged, so that such a version, run again, finds them as it
// left them.
struct KeptSettings {
    int32_t setting0 = 1;
    int32_t setting3 = 1;
    int32_t setting4 = 0;
    float setting5 = 1.0f;
    int32_t setting12 = 0;
    char text75[32] = {};
    char text76[32] = {};
};
