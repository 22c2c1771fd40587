#pragma once
// The frame-rate and date/time overlays: where their lines go and how the
// frames are counted. The overlay space is 100 units across the window and 50
// up it, from the bottom left; a character is one unit square.

#include <cstdint>

#include "common/monitors.h"

namespace overlay_layout {
constexpr float width = 100.0f;
constexpr float height = 50.0f;
constexpr float frameRateX = 1.0f;      // the frame rate starts here, top left
constexpr float dateTimeRight = 99.0f;  // the date and the time end here, top right
constexpr float upperLineY = 48.0f;
constexpr float lowerLineY = 47.0f;
}  // namespace overlay_layout

// Frames counted over periods of at least a second; the count of the last
// completed period is the number shown, not divided by the period's length.
struct FrameRateCount {
    int32_t framesCounted = 0;   // since the period began, the current frame included
    int32_t shownFrameRate = 0;  // 0 until the first period has ended

    // Counts the frame being drawn, elapsedSeconds after the period began. A
    // frame that finds more than a second gone ends the period and is counted
    // in it; then the answer is true and the caller starts the next period.
    bool countFrame(double elapsedSeconds);
};

// The date takes the upper line in even minutes and the lower in odd ones.
struct DateTimeLines {
    float dateY;
    float timeY;
};
DateTimeLines dateTimeLines(int32_t minute);

// A caption at the bottom left of a colony's area, in window pixels from the
// bottom left: characters of a size for the DPI, a character's width from the
// area's left edge and a line's height above its bottom edge, its lines cut to
// what the area holds.
struct CaptionLayout {
    float characterWidth;
    float characterHeight;
    float left;
    float bottom;  // of the last line
    int32_t charactersPerLine;
};
CaptionLayout captionLayout(const PixelRect& area, int32_t clientHeight, int32_t dpi);
