#pragma once
// Where a dialog opens: centred on what it belongs to (its owner, or the work
// area of a monitor), then moved as little as needed to lie inside the work area;
// one larger than the work area starts at its top left corner.

#include <cstdint>

#include "common/monitors.h"

// The dialog's rectangle, of the size given, in the same pixels as the others.
PixelRect placeDialog(int32_t width, int32_t height, const PixelRect& centreOn, const PixelRect& workArea);
