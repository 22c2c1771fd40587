// The effect's nine settings: defaults, and their exchange with the registry at
// indices 100 to 108.

#include "config/settings_store.h"
#include "life/life_effect.h"

LifeEffect::LifeEffect() {
    colonies.push_back(std::make_unique<Colony>());
    // Both arguments are unused, so null and 0 suffice to give the settings their defaults before
    // any exchange.
    resetSettings(nullptr, 0);
}

void LifeEffect::resetSettings(HWND, int32_t) {
    // Colours keep red in the lowest byte, so 0x0000FFFF is red plus green.
    youngColour = 0x0000FFFF;  // yellow
    midColour = 0x000000FF;    // red
    oldColour = 0x00FF0000;    // blue
    randomColours = 1;
    effectSize = 50;
    animationSpeed = 50;
    drawOutlined = 1;
    drawRounded = 0;
    backgroundColour = 0x00000000;  // black
}

void LifeEffect::exchangeSettings(HWND, int32_t save, HKEY key, int32_t group, int32_t firstIndex) {
    // A setting's stored index is firstIndex plus its place here: from 100, effectSize is 104.
    // Reordering would load stored values into other settings.
    int32_t* const settingsInIndexOrder[] = {&youngColour,   &midColour,   &oldColour,
                                             &randomColours, &effectSize,  &animationSpeed,
                                             &drawOutlined,  &drawRounded, &backgroundColour};
    int32_t index = firstIndex;
    for (int32_t* setting : settingsInIndexOrder)
        SettingsStore::exchangeValue(save != 0, key, group, index++, integerRef(*setting));
}
