#pragma once
// The size an image is uploaded at: each side limited to the implementation's
// maximum texture size. A maximum of 0 (the query answered nothing) limits nothing.

#include <cstdint>

struct TextureSize {
    int32_t width;
    int32_t height;
};

inline TextureSize textureSizeWithin(int32_t width, int32_t height, int32_t maximum) {
    if (maximum == 0) return {width, height};
    return {width > maximum ? maximum : width, height > maximum ? maximum : height};
}
