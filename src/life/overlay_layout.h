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
constexpr float backingMargin = 0.25f;  // a line's dim box reaches this far beyond its text, in characters
constexpr float backingAlpha = 0.6f;    // how much of what lies below a line's box dims
}  // namespace overlay_layout

struct TextColour {
    float red, green, blue;
};
constexpr TextColour textGrey = {0.9f, 0.9f, 0.9f};  // light and neutral: never taken for a cell
// An object's label is warmer, so that it is not taken for the caption or the overlays.
constexpr TextColour labelColour = {1.0f, 0.92f, 0.72f};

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
// What a caption of these line lengths (in characters, before they are cut)
// covers, its dim boxes included, in client pixels from the top left.
PixelRect captionRect(const CaptionLayout& layout, const int32_t* lineLengths, int32_t lineCount, int32_t clientHeight);
// The frame rate's and the date's and time's lines at the top of a viewport
// of this area, in client pixels from the top left.
PixelRect overlayLinesRect(const PixelRect& area);

// An object's label: characters smaller than a caption's, for the DPI.
struct LabelCharacters {
    int32_t width;
    int32_t height;
};
LabelCharacters labelCharacters(int32_t dpi);
