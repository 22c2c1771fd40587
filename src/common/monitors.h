#pragma once
// The monitors of the desktop, in virtual-screen pixels, as the system lists
// them.

#include <cstdint>

#include "common/bounded_list.h"

// A rectangle in pixels with y growing downwards, right and bottom excluded.
struct PixelRect {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;

    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
    bool empty() const { return right <= left || bottom <= top; }
    bool operator==(const PixelRect& other) const {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }
};

struct Monitor {
    PixelRect area;
    bool primary;
};

// Monitors past this many are covered by the saver window but get no colony of
// their own.
constexpr int32_t maxMonitors = 32;
using MonitorList = BoundedList<Monitor, maxMonitors>;
