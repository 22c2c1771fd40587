#pragma once
// When the music starts, and which way it plays.

#include <cstdint>

#include "saver/run_mode.h"

// Music may start once a path is set, outside the preview, and not while the
// window fades in.
bool musicMayStart(const char* musicPath, RunMode mode, bool fading);

// Seconds after the first frame at which music may start before the attempt is made.
constexpr float musicDelaySeconds = 2.0f;

// Paths holding either marker go to the external player; the rest play in the MCI window.
bool selectsExternalPlayer(const char* musicPath, const char* marker1, const char* marker2);
