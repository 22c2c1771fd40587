#pragma once
// The fade-in's opacity: 1 at the first frame, rising by 60 a second, fully
// opaque (255) after about 4.23 seconds.

#include <cstdint>

constexpr int32_t opaque = 255;

int32_t fadeOpacity(double elapsedSeconds);
