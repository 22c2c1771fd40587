#include "life/object_labels.h"

#include <algorithm>
#include <cmath>

#include "life/caption.h"

namespace {

int32_t toPixel(double value) { return int32_t(std::lround(value)); }

bool overlaps(const PixelRect& a, const PixelRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

bool inside(const PixelRect& inner, const PixelRect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

PixelRect grown(const PixelRect& rect, int32_t by) {
    return {rect.left - by, rect.top - by, rect.right + by, rect.bottom + by};
}

// Into [0, length), or (0, length] with atTop.
double wrapped(double value, double length, bool atTop) {
    double result = std::fmod(value, length);
    if (result < 0 || (atTop && result <= 0)) result += length;
    return result;
}

// The fade's steps are the caption's, in as well as out.
float strength(double elapsed) {
    using namespace caption_timing;
    if (!(elapsed > 0)) return 0.0f;  // not begun: the fade out of a label whose object is there
    if (elapsed >= fadeSeconds) return 1.0f;
    return float(int32_t(elapsed / levelSeconds)) / float(levels);
}

}  // namespace

bool earnsLabel(const CensusObject& object) {
    return object.heldGenerations >= std::max(2 * object.period, object_labels::minimumHeldGenerations);
}

PixelRect torusPixelsOf(const LifeField& field, int32_t columns, int32_t rows, const GridPlacement& placement,
                        const CellBounds& cells) {
    const PlanePoint origin = field.windowOrigin();
    const double column = wrapped(cells.left - double(origin.x), columns, false);
    // The grid counts rows up from the bottom, the plane counts them down.
    const double rowsUp = wrapped(double(origin.y) + 1.0 - cells.top, rows, true);
    const double left = placement.left + column * placement.cellWidth;
    const double top = placement.bottom - rowsUp * placement.cellHeight;
    return {toPixel(left), toPixel(top), toPixel(left + (cells.right - cells.left) * placement.cellWidth),
            toPixel(top + (cells.bottom - cells.top) * placement.cellHeight)};
}

PixelRect viewPixelsOf(const ViewFrame& frame, const CellBounds& cells) {
    const double x = frame.width * 0.5 - frame.centreX * frame.pixelsPerCell;
    const double y = frame.height * 0.5 - frame.centreY * frame.pixelsPerCell;
    return {toPixel(x + cells.left * frame.pixelsPerCell), toPixel(y + cells.top * frame.pixelsPerCell),
            toPixel(x + cells.right * frame.pixelsPerCell), toPixel(y + cells.bottom * frame.pixelsPerCell)};
}

void ObjectLabels::separated(const std::vector<CensusObject>& objects, int64_t generation, double seconds) {
    std::vector<Label> next;
    for (const CensusObject& object : objects) {
        if (!earnsLabel(object)) continue;
        Label* kept = labelFor(object, generation);
        Label label = kept != nullptr
                          ? std::move(*kept)
                          : Label{object.code, object.description, {}, 0, 0, 0, 0, seconds, HUGE_VAL, Side::right};
        if (kept != nullptr) kept->code.clear();  // taken: no other object may claim it
        label.box = object.box;
        label.generation = generation;
        label.dxPerGeneration = object.period > 0 ? double(object.dx) / object.period : 0;
        label.dyPerGeneration = object.period > 0 ? double(object.dy) / object.period : 0;
        label.rank = object.rank;
        label.goneAt = HUGE_VAL;
        next.push_back(std::move(label));
    }
    for (Label& label : labels_) {
        if (label.code.empty()) continue;
        if (label.goneAt == HUGE_VAL) label.goneAt = seconds;
        next.push_back(std::move(label));
    }
    // Those still there before those fading out, the moving ones first, then the rarest.
    std::stable_sort(next.begin(), next.end(), [](const Label& a, const Label& b) {
        const bool aGone = a.goneAt != HUGE_VAL, bGone = b.goneAt != HUGE_VAL;
        if (aGone != bGone) return bGone;
        const bool aMoves = a.dxPerGeneration != 0 || a.dyPerGeneration != 0;
        const bool bMoves = b.dxPerGeneration != 0 || b.dyPerGeneration != 0;
        if (aMoves != bMoves) return aMoves;
        return a.rank > b.rank;
    });
    labels_ = std::move(next);
}

ObjectLabels::Label* ObjectLabels::labelFor(const CensusObject& object, int64_t generation) {
    for (Label& label : labels_) {
        if (label.code != object.code || label.goneAt != HUGE_VAL) continue;
        const CellBounds moved = boundsAt(label, double(generation));
        // A cell's slack either way for the rounding of a fractional speed.
        if (moved.left - 1 <= double(object.box.left) && double(object.box.left) <= moved.left + 1 &&
            moved.top - 1 <= double(object.box.top) && double(object.box.top) <= moved.top + 1)
            return &label;
    }
    return nullptr;
}

CellBounds ObjectLabels::boundsAt(const Label& label, double generation) const {
    const double generations = generation - double(label.generation);
    const double x = label.dxPerGeneration * generations, y = label.dyPerGeneration * generations;
    return {double(label.box.left) + x, double(label.box.top) + y, double(label.box.right) + 1.0 + x,
            double(label.box.bottom) + 1.0 + y};
}

std::vector<PlacedLabel> ObjectLabels::place(const LabelPlacing& placing, double generation, double seconds) {
    using caption_timing::fadeSeconds;
    labels_.erase(std::remove_if(labels_.begin(), labels_.end(),
                                 [&](const Label& label) { return seconds - label.goneAt >= fadeSeconds; }),
                  labels_.end());
    std::vector<PlacedLabel> placed;
    std::vector<PixelRect> taken = placing.reserved;
    for (Label& label : labels_) {
        if (placed.size() == size_t(object_labels::maxLabels)) break;
        const float opacity = std::min(strength(seconds - label.shownAt), 1.0f - strength(seconds - label.goneAt));
        if (opacity <= 0) continue;
        PlacedLabel next = {{}, 0, label.description.substr(0, size_t(object_labels::mostCharacters)), opacity};
        if (!findPlace(label, placing.pixelsOf(boundsAt(label, generation)), placing, taken, next)) continue;
        taken.push_back(grown(next.text, next.margin));
        placed.push_back(std::move(next));
    }
    return placed;
}

bool ObjectLabels::findPlace(Label& label, const PixelRect& object, const LabelPlacing& placing,
                             const std::vector<PixelRect>& taken, PlacedLabel& placed) const {
    const int32_t width = int32_t(placed.description.size()) * placing.characterWidth;
    const int32_t height = placing.characterHeight;
    placed.margin = std::max(1, placing.characterWidth / 4);
    const int32_t gap = placing.characterWidth / 2 + placed.margin;
    const int32_t middleX = (object.left + object.right - width) / 2;
    const int32_t middleY = (object.top + object.bottom - height) / 2;
    const Side sides[] = {label.side, Side::right, Side::left, Side::above, Side::below};
    for (Side side : sides) {
        int32_t left = middleX, top = middleY;
        if (side == Side::right) left = object.right + gap;
        if (side == Side::left) left = object.left - gap - width;
        if (side == Side::above) top = object.top - gap - height;
        if (side == Side::below) top = object.bottom + gap;
        const PixelRect text = {left, top, left + width, top + height};
        const PixelRect backdrop = grown(text, placed.margin);
        if (!inside(backdrop, placing.area)) continue;
        if (std::any_of(taken.begin(), taken.end(), [&](const PixelRect& rect) { return overlaps(rect, backdrop); }))
            continue;
        placed.text = text;
        label.side = side;
        return true;
    }
    return false;
}
