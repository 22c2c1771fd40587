#pragma once
// Where the colonies go: one per monitor, each sized from its own monitor as a
// single screen would be, inside the one saver window that covers them all.

#include <cstdint>

#include "automaton/colony.h"
#include "common/monitors.h"
#include "life/cell_look.h"

struct ColonyLayout {
    PixelRect area;  // in the window's client pixels
    GridLayout grid;
    bool primary;          // the overlays are drawn over this one
    bool overlapsEarlier;  // shares pixels with a colony drawn before it
    // Where the grid may grow for a large pattern: a cell a pixel of the area
    // at most; none in the preview's miniature.
    ColonySize room;
};

// A colony for every monitor that shows part of the window, clipped to the
// window (both in virtual-screen pixels) and moved into its client pixels. The
// primary comes last, so that where monitors overlap (mirrored, or heads that a
// display server stacks at one origin) it is drawn on top, over its own
// cleared background where overlapsEarlier says so. Exactly one colony
// is primary: the first listed one when the system names none. Without a
// monitor on the window, one colony covers the whole window.
using ColonyLayoutList = BoundedList<ColonyLayout, maxMonitors>;
ColonyLayoutList colonyLayouts(const MonitorList& monitors, const PixelRect& window, int32_t effectSize, bool preview);

// OpenGL's viewport counts rows from the bottom of the client area.
struct Viewport {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};
Viewport viewportFor(const PixelRect& area, int32_t clientHeight);
