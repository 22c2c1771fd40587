#include "config/dialog_placement.h"

namespace {

// The start of a span of the given length: centred on [from, to), then inside
// [low, high) where it fits, else at low.
int32_t placeSpan(int32_t length, int32_t from, int32_t to, int32_t low, int32_t high) {
    int32_t start = from + (to - from - length) / 2;
    if (start + length > high) start = high - length;
    if (start < low) start = low;
    return start;
}

}  // namespace

PixelRect placeDialog(int32_t width, int32_t height, const PixelRect& centreOn, const PixelRect& workArea) {
    const int32_t left = placeSpan(width, centreOn.left, centreOn.right, workArea.left, workArea.right);
    const int32_t top = placeSpan(height, centreOn.top, centreOn.bottom, workArea.top, workArea.bottom);
    return {left, top, left + width, top + height};
}
