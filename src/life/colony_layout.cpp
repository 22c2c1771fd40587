/*
 * Turns the monitors and the window's rectangle into colony layouts in drawing order. Each monitor
 * is clipped to the window and shifted into client pixels, and the primary is then rotated to the
 * end. Overlaps are marked last because they depend on that order.
 */
#include "life/colony_layout.h"

#include <algorithm>

namespace {

// Rectangles that do not meet come out inverted: 0 to 100 against 200 to 300 gives left 200 and
// right 100.
PixelRect intersection(const PixelRect& a, const PixelRect& b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

PixelRect movedBy(const PixelRect& area, int32_t dx, int32_t dy) {
    return {area.left + dx, area.top + dy, area.right + dx, area.bottom + dy};
}

ColonyLayout layoutOver(const PixelRect& area, bool primary, int32_t effectSize, bool preview) {
    const ColonySize room = preview ? ColonySize{0, 0} : ColonySize{area.width(), area.height()};
    return {area, gridLayout(effectSize, area.width(), preview), primary, false, room};
}

void markOverlaps(ColonyLayoutList& layouts) {
    for (size_t later = 1; later < layouts.size(); ++later)
        for (size_t earlier = 0; earlier < later; ++earlier)
            if (!intersection(layouts[later].area, layouts[earlier].area).empty())
                layouts[later].overlapsEarlier = true;
}

}  // namespace

ColonyLayoutList colonyLayouts(const MonitorList& monitors, const PixelRect& window, int32_t effectSize, bool preview) {
    ColonyLayoutList layouts;
    int32_t primaryIndex = -1;
    for (const Monitor& monitor : monitors) {
        const PixelRect shown = intersection(monitor.area, window);
        if (shown.empty()) continue;
        // The index counts layouts, not monitors, because monitors outside the window are skipped.
        if (monitor.primary && primaryIndex < 0) primaryIndex = int32_t(layouts.size());
        layouts.push_back(layoutOver(movedBy(shown, -window.left, -window.top), false, effectSize, preview));
    }
    if (layouts.empty()) {
        const PixelRect client = {0, 0, std::max(window.width(), 0), std::max(window.height(), 0)};
        return {layoutOver(client, true, effectSize, preview)};
    }
    if (primaryIndex < 0) primaryIndex = 0;
    layouts[size_t(primaryIndex)].primary = true;
    // With index 0, A B C becomes B C A; the others keep their order.
    std::rotate(layouts.begin() + primaryIndex, layouts.begin() + primaryIndex + 1, layouts.end());
    markOverlaps(layouts);
    return layouts;
}

Viewport viewportFor(const PixelRect& area, int32_t clientHeight) {
    // An area ending at 480 in a client 1080 high starts at y 600.
    return {area.left, clientHeight - area.bottom, area.width(), area.height()};
}
