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
