/*
 * Filters pixel formats, scores the usable ones and keeps the best.
 */
#include "graphics/pixel_format.h"

using namespace pixel_format_flags;

bool isPixelFormatCandidate(const PixelFormatRecord& format) {
    const uint32_t required = supportOpenGl | drawToWindow | doubleBuffer;
    return (format.flags & required) == required && format.pixelType == typeRgba;
}

int32_t pixelFormatScore(const PixelFormatRecord& format) {
    int32_t colour = format.colourBits;
    int32_t score = colour + 2 * int32_t(format.depthBits);
    // Colour bits above 16 count half: 32 colour and 24 depth bits give 32 + 48 - 8 = 72.
    if (colour > 16) score += (16 - colour) / 2;
    // Bit counts fit in a byte and add at most 646, so the driver bonus decides first.
    if ((format.flags & genericFormat) == 0)
        score += 2000;
    else if ((format.flags & genericAccelerated) != 0)
        score += 1000;
    return score;
}

void PixelFormatChoice::consider(int32_t index, const PixelFormatRecord& format) {
    if (!isPixelFormatCandidate(format)) return;
    int32_t score = pixelFormatScore(format);
    if (score <= bestScore) return;
    bestScore = score;
    bestIndex = index;
}
