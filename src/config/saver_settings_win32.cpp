// Loading and saving all of the saver object's settings in one walk.

#include "common/scoped_handles.h"
#include "config/settings_store.h"
#include "saver/saver_base.h"

bool SaverBase::exchangeAllSettings(HWND window, bool write, int32_t group) {
    if (!write) resetSettings(window, 0);
    ScopedKey key;
    REGSAM access = write ? KEY_WRITE : KEY_READ | KEY_WRITE;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, settingsKeyPath, 0, nullptr, 0, access, nullptr, key.receive(), nullptr) !=
        ERROR_SUCCESS)
        return false;
    const struct {
        int32_t index;
        ValueRef reference;
    } baseSettings[] = {
        {0, integerRef(inertSetting0)},
        {1, integerRef(showFrameRate)},
        {2, integerRef(supportPowerDown)},
        {3, integerRef(inertSetting3)},
        {4, integerRef(inertSetting4)},
        {5, binaryRef(inertScale)},
        {7, integerRef(useDisplayMode)},
        {8, integerRef(displayWidth)},
        {9, integerRef(displayHeight)},
        {10, integerRef(displayBits)},
        {11, integerRef(displayRefresh)},
        {12, integerRef(inertSetting12)},
        {13, integerRef(showDateTime)},
        {14, integerRef(blendOnOpen)},
        {15, integerRef(escapeOnly)},
        {16, integerRef(blendOnClose)},
        {17, textRef(musicPath, sizeof musicPath)},
        {75, textRef(inertText75, sizeof inertText75)},
        {76, textRef(inertText76, sizeof inertText76)},
        {18, integerRef(frameRateIndex)},
    };
    for (const auto& setting : baseSettings)
        SettingsStore::exchangeValue(write, key.get(), group, setting.index, setting.reference);
    exchangeSettings(window, write ? 1 : 0, key.get(), group, 100);
    return true;
}
