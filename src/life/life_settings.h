#pragma once
// The effect's settings as the registry holds them: COLORREF colours, 0/1
// switches and sliders from 0 to 100 (damaged values are clamped where used).

#include <cstdint>

struct LifeSettings {
    int32_t youngColour = 0x0000FFFF;  // yellow
    int32_t midColour = 0x000000FF;    // red
    int32_t oldColour = 0x00FF0000;    // blue
    int32_t randomColours = 1;         // new stage colours at every start and reseeding
    int32_t effectSize = 50;
    int32_t animationSpeed = 50;
    int32_t drawOutlined = 1;
    int32_t drawRounded = 0;
    int32_t backgroundColour = 0x00000000;  // black
};
