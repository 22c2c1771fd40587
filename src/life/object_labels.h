#pragma once
// Labels that name the objects of a colony's census beside them: which
// objects get one, where each goes on the colony's area and how strongly it
// shows. An object earns a label once it has held as the census predicts for
// twice its period, and for at least minimumHeldGenerations; at most maxLabels
// show, the moving ones first, then the rarest. A label sits beside its
// object, inside the area, clear of the reserved rectangles (the caption's and
// the overlays'), of the objects that have labels and of the labels placed
// before it; between separations it follows a moving object by its velocity. Labels fade in when their
// object first earns them and out when it is gone, in the caption's steps.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "automaton/life_field.h"
#include "census/object_census.h"
#include "common/monitors.h"
#include "life/following_view.h"

namespace object_labels {
constexpr int32_t maxLabels = 24;
constexpr int32_t minimumHeldGenerations = 8;
constexpr int32_t mostCharacters = 24;  // a longer description is cut
}  // namespace object_labels

bool earnsLabel(const CensusObject& object);

// Plane cells from left to right and from top to bottom, right and bottom
// excluded; fractional for a box that has moved part of a cell.
struct CellBounds {
    double left, top, right, bottom;
};

// Where a grid drawn whole (a torus) puts its cells: column c spans the
// pixels from left + c * cellWidth for cellWidth, and row r (counted from the
// bottom, as the grid counts) spans cellHeight up from bottom - r * cellHeight.
struct GridPlacement {
    double left, bottom, cellWidth, cellHeight;
};
// The pixels of the cells on a torus, their left and top wrapped into the grid.
PixelRect torusPixelsOf(const LifeField& field, int32_t columns, int32_t rows, const GridPlacement& placement,
                        const CellBounds& cells);
// The pixels of the cells seen through a view, from the view's top left.
PixelRect viewPixelsOf(const ViewFrame& frame, const CellBounds& cells);

struct LabelPlacing {
    PixelRect area;                   // the colony's, in the pixels the labels are placed in
    std::vector<PixelRect> reserved;  // no label covers any of these
    int32_t characterWidth;
    int32_t characterHeight;
    std::function<PixelRect(const CellBounds&)> pixelsOf;
};

struct PlacedLabel {
    PixelRect text;  // the characters' cells; the backdrop reaches margin pixels further each way
    int32_t margin;
    std::string description;
    float opacity;  // 0 to 1
};

class ObjectLabels {
public:
    // Every label goes at once: the colony starts afresh.
    void clear() { labels_.clear(); }
    // The objects of a separation made at this generation of the colony and
    // time in seconds: those that earn a label keep the one they had or get one
    // that fades in; the labels of objects gone fade out.
    void separated(const std::vector<CensusObject>& objects, int64_t generation, double seconds);
    // The labels as they show at this generation (fractional between steps)
    // and time; the ones faded out are forgotten.
    std::vector<PlacedLabel> place(const LabelPlacing& placing, double generation, double seconds);
    bool empty() const { return labels_.empty(); }

private:
    enum class Side : uint8_t { right, left, above, below };
    struct Label {
        std::string code;
        std::string description;
        PlaneBox box;  // at the generation of the last separation that found it
        int64_t generation;
        double dxPerGeneration, dyPerGeneration;
        int32_t rank;
        double shownAt;
        double goneAt;  // HUGE_VAL while its object is there
        Side side;      // where it went last, tried first
    };

    // The label of an object of that code that, moved on to the generation,
    // would lie on the box; null when there is none.
    Label* labelFor(const CensusObject& object, int64_t generation);
    CellBounds boundsAt(const Label& label, double generation) const;
    // Beside the object, in the area and clear of the taken rectangles; false when nowhere is.
    bool findPlace(Label& label, const PixelRect& object, const LabelPlacing& placing,
                   const std::vector<PixelRect>& taken, PlacedLabel& placed) const;

    std::vector<Label> labels_;  // first: the ones placed first
};
