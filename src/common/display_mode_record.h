#pragma once
// One display mode as the display driver lists it.

#include <cstdint>

struct DisplayModeRecord {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bits = 0;
    int32_t refresh = 0;
};
