#include "life/overlay_layout.h"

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

CaptionLayout captionLayout(const PixelRect& area, int32_t clientHeight, int32_t dpi) {
    // 10 x 15 pixels at 96 DPI: the font's cells are two wide to three high.
    const float scale = float(dpi > 0 ? dpi : 96) / 96.0f;
    CaptionLayout layout = {10.0f * scale, 15.0f * scale, 0, 0, 0};
    layout.left = float(area.left) + layout.characterWidth;
    layout.bottom = float(clientHeight - area.bottom) + layout.characterHeight;
    const float room = float(area.width()) - 2.0f * layout.characterWidth;
    layout.charactersPerLine = room > 0 ? int32_t(room / layout.characterWidth) : 0;
    return layout;
}
