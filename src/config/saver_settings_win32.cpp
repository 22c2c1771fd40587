// The host's settings and the kept ones in the registry: one table walked in one
// direction or the other.

#include "config/saver_settings_store.h"

#include "config/settings_store.h"

ScopedKey openSettingsKey(bool write) {
    ScopedKey key;
    // Loading creates the key too, so that the counters beside the settings have one.
    const REGSAM access = write ? KEY_WRITE : KEY_READ | KEY_WRITE;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, settingsKeyPath, 0, nullptr, 0, access, nullptr, key.receive(), nullptr) !=
        ERROR_SUCCESS)
        key.reset();
    return key;
}

void exchangeSaverSettings(bool write, HKEY key, SaverSettings& settings, KeptSettings& kept) {
    const IndexedValue values[] = {
        {0, integerRef(kept.setting0)},
        {1, integerRef(settings.showFrameRate)},
        {2, integerRef(settings.supportPowerDown)},
        {3, integerRef(kept.setting3)},
        {4, integerRef(kept.setting4)},
        {5, binaryRef(kept.setting5)},
        {7, integerRef(settings.useDisplayMode)},
        {8, integerRef(settings.displayWidth)},
        {9, integerRef(settings.displayHeight)},
        {10, integerRef(settings.displayBits)},
        {11, integerRef(settings.displayRefresh)},
        {12, integerRef(kept.setting12)},
        {13, integerRef(settings.showDateTime)},
        {14, integerRef(settings.blendOnOpen)},
        {15, integerRef(settings.escapeOnly)},
        {16, integerRef(settings.blendOnClose)},
        {17, textRef(settings.musicPath, sizeof settings.musicPath)},
        {75, textRef(kept.text75, sizeof kept.text75)},
        {76, textRef(kept.text76, sizeof kept.text76)},
        {18, integerRef(settings.frameRateIndex)},
    };
    SettingsStore::exchangeValues(write, key, 0, values);
}
