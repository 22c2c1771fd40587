#pragma once
// The host's settings in the registry, under the key that every setting of the
// saver shares: indices 0 to 18, 75 and 76 of group 0. The effect keeps its own
// from index 100 on, through the same key.

#include <windows.h>

#include "common/scoped_handles.h"
#include "saver/saver_settings.h"

// The settings key below HKEY_CURRENT_USER, made if it is missing; empty when it
// cannot be opened.
ScopedKey openSettingsKey(bool write);

// Loads into the records (values that are missing or damaged leave the record's
// value as it is) or stores them.
void exchangeSaverSettings(bool write, HKEY key, SaverSettings& settings, KeptSettings& kept);
