#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "common/result_codes.h"
#include "graphics/streamable.h"

namespace {

// The two source pixels around a position along one axis and the weight of the
// second. At the last pixel the second is the pixel itself, so an edge is never
// blended with the opposite side.
struct Taps {
    int32_t first;
    int32_t second;
    float weight;
};

Taps tapsAt(float position, int32_t count) {
    int32_t first = int32_t(std::floor(position));
    // Positions accumulate by addition and may creep past the last pixel.
    if (first >= count) return {count - 1, count - 1, 0.0f};
    return {first, first + 1 < count ? first + 1 : first, position - float(first)};
}

uint8_t blend(uint8_t a, uint8_t b, float weight) { return uint8_t(float(a) * (1.0f - weight) + float(b) * weight); }

}  // namespace

int32_t Image::rescale(int32_t newWidth, int32_t newHeight, bool filter, bool swapRedBlue) {
    if (pixels == nullptr || newWidth < 1 || newHeight < 1 || width < 1 || height < 1 || bytesPerPixel < 1)
        return results::failed;
    if (newWidth == width && newHeight == height) return results::okFalse;
    const uint64_t b = uint64_t(bytesPerPixel);
    uint64_t area = uint64_t(newWidth) * uint64_t(newHeight);
    if (area > 0x7FFFFFFF / b) return results::outOfMemory;
    auto* resampled = static_cast<uint8_t*>(std::malloc(size_t(area * b)));
    if (resampled == nullptr) return results::outOfMemory;

    const float stepX = float(width) / float(newWidth);
    const float stepY = float(height) / float(newHeight);
    const bool swap = swapRedBlue && b >= 3;
    auto source = [&](int32_t x, int32_t y) { return pixels + (uint64_t(y) * uint64_t(width) + uint64_t(x)) * b; };
    uint8_t* out = resampled;
    float sy = 0.0f;
    for (int32_t row = 0; row < newHeight; ++row, sy += stepY) {
        Taps ty = tapsAt(sy, height);
        float sx = 0.0f;
        for (int32_t column = 0; column < newWidth; ++column, sx += stepX, out += b) {
            Taps tx = tapsAt(sx, width);
            // Nearest sampling copies the source pixel as it is; only blended
            // pixels have their red and blue swapped.
            if (!filter) {
                std::memcpy(out, source(tx.first, ty.first), size_t(b));
                continue;
            }
            const uint8_t* p00 = source(tx.first, ty.first);
            const uint8_t* p10 = source(tx.second, ty.first);
            const uint8_t* p01 = source(tx.first, ty.second);
            const uint8_t* p11 = source(tx.second, ty.second);
            for (uint64_t k = 0; k < b; ++k) {
                uint8_t top = blend(p00[k], p10[k], tx.weight);
                uint8_t bottom = blend(p01[k], p11[k], tx.weight);
                out[k] = blend(top, bottom, ty.weight);
            }
            if (swap) std::swap(out[0], out[2]);
        }
    }
    std::free(pixels);
    pixels = resampled;
    width = newWidth;
    height = newHeight;
    needsUpload = true;
    return results::ok;
}
