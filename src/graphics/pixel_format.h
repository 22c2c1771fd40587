#pragma once
// Choosing a pixel format: every double-buffered RGBA window format that supports
// OpenGL is scored, and a hardware driver counts far above colour and depth bits.

#include <cstdint>

// The fields of a pixel format descriptor that the choice reads.
struct PixelFormatRecord {
    uint32_t flags;
    uint8_t pixelType;
    uint8_t colourBits;
    uint8_t depthBits;
};

namespace pixel_format_flags {
constexpr uint32_t doubleBuffer = 0x01;
constexpr uint32_t drawToWindow = 0x04;
constexpr uint32_t supportOpenGl = 0x20;
constexpr uint32_t genericFormat = 0x40;
constexpr uint32_t genericAccelerated = 0x1000;
constexpr uint8_t typeRgba = 0;
}  // namespace pixel_format_flags

bool isPixelFormatCandidate(const PixelFormatRecord& format);
int32_t pixelFormatScore(const PixelFormatRecord& format);

// Keeps the best candidate of formats seen in index order; equal scores keep the
// lower index, and a score of 0 never wins.
struct PixelFormatChoice {
    void consider(int32_t index, const PixelFormatRecord& format);

    int32_t bestScore = 0;
    int32_t bestIndex = 0;  // 0 when no candidate was found
};
