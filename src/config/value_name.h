#pragma once
// Registry value names of the settings: a group and an index as "%03d_%03d".

#include <cstdint>

struct ValueName {
    char text[32];
};

ValueName valueName(int32_t group, int32_t index);
