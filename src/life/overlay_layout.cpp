#include "life/overlay_layout.h"

#include <algorithm>
#include <cmath>

bool FrameRateCount::countFrame(double elapsedSeconds) {
    ++framesCounted;
    if (!(elapsedSeconds > 1.0)) return false;
    shownFrameRate = framesCounted;
    framesCounted = 0;
    return true;
}

DateTimeLines dateTimeLines(int32_t minute) {
    using namespace overlay_layout;
    if (minute % 2 == 0) return {upperLineY, lowerLineY};
    return {lowerLineY, upperLineY};
}

namespace {

float dpiScale(int32_t dpi) { return float(dpi > 0 ? dpi : 96) / 96.0f; }

}  // namespace

CaptionLayout captionLayout(const PixelRect& area, int32_t clientHeight, int32_t dpi) {
    // 10 x 15 pixels at 96 DPI: the font's cells are two wide to three high.
    const float scale = dpiScale(dpi);
    CaptionLayout layout = {10.0f * scale, 15.0f * scale, 0, 0, 0};
    layout.left = float(area.left) + layout.characterWidth;
    layout.bottom = float(clientHeight - area.bottom) + layout.characterHeight;
    const float room = float(area.width()) - 2.0f * layout.characterWidth;
    layout.charactersPerLine = room > 0 ? int32_t(room / layout.characterWidth) : 0;
    return layout;
}

PixelRect captionRect(const CaptionLayout& layout, const int32_t* lineLengths, int32_t lineCount,
                      int32_t clientHeight) {
    int32_t longest = 0;
    for (int32_t line = 0; line < lineCount; ++line) longest = std::max(longest, lineLengths[line]);
    longest = std::min(longest, layout.charactersPerLine);
    // The boxes behind the lines reach a quarter of a character beyond them.
    const float margin = overlay_layout::backingMargin * layout.characterWidth;
    const float bottom = float(clientHeight) - layout.bottom;
    return {int32_t(std::floor(layout.left - margin)),
            int32_t(std::floor(bottom - float(lineCount) * layout.characterHeight)),
            int32_t(std::ceil(layout.left + float(longest) * layout.characterWidth + margin)),
            int32_t(std::ceil(bottom))};
}

PixelRect overlayLinesRect(const PixelRect& area) {
    using namespace overlay_layout;
    const float lineHeight = float(area.height()) / height;
    return {area.left, area.top, area.right, area.top + int32_t(std::ceil((height - lowerLineY) * lineHeight))};
}

LabelCharacters labelCharacters(int32_t dpi) {
    // Two wide to three high, as the font's cells are.
    const float scale = dpiScale(dpi);
    return {int32_t(std::lround(8.0f * scale)), int32_t(std::lround(12.0f * scale))};
}
