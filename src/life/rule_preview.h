#pragma once
// The rules page's preview: a small colony run by the rule and the start chosen
// on the page, in the colours and look of the settings as they are being
// edited, painted cell by cell into 32-bit pixels for a bitmap (no OpenGL). A
// pattern on the plane is painted through a view that follows it, as the
// saver's colonies are.

#include <cstdint>
#include <memory>
#include <vector>

#include "automaton/colony.h"
#include "automaton/random_numbers.h"
#include "census/object_census.h"
#include "life/cell_batch.h"
#include "life/cell_look.h"
#include "life/colony_view.h"
#include "life/life_settings.h"
#include "life/object_labels.h"
#include "life/view_cells.h"
#include "patterns/colony_wiring.h"
#include "patterns/pattern_sequence.h"
#include "rules/named_rules.h"

// The colony that a preview of width x height pixels holds: cells of
// cellPixels, as many as fit. A pattern larger than that gets smaller cells, down
// to one pixel, so that it fits with a quarter of its size to spare on each
// side; one that cannot fit even so keeps the usual cells (and gives way to a soup).
struct PreviewGrid {
    int32_t columns;
    int32_t rows;
    int32_t cellPixels;
    bool holdsPattern;  // with the room around it
};
PreviewGrid previewGridFor(int32_t width, int32_t height, int32_t cellPixels, int32_t patternWidth,
                           int32_t patternHeight);

// A bitmap's pixels (see PixelBuffer) hold 0x00RRGGBB.
uint32_t pixelOf(const CellColour& colour);
uint32_t pixelOfColorref(int32_t colour);

// How a cell is stamped: a square or, rounded, a disc of cellPixels across;
// outlined, with a hole of the background colour in its middle.
class CellStamp {
public:
    static constexpr int32_t largest = 16;  // pixels across

    void shape(int32_t cellPixels, bool outlined, bool rounded);
    int32_t size() const { return size_; }
    enum Mark : uint8_t { untouched, cell, hole };
    Mark at(int32_t x, int32_t y) const { return marks_[y][x]; }

private:
    int32_t size_ = 1;
    Mark marks_[largest][largest] = {};
};

// Paints the batch's cells of a grid of that many rows, centred in the buffer,
// over the background; the grid's bottom row is the lowest.
void paintCells(const CellBatch& cells, int32_t columns, int32_t rows, const CellStamp& stamp, uint32_t background,
                PixelBuffer buffer);
// Darkens the pixels of the rectangle (clipped to the buffer) by the share given, as a label's backdrop does.
void dimPixels(PixelBuffer buffer, const PixelRect& rect, float share);

class RulePreview {
public:
    explicit RulePreview(RandomNumbers& random) : colony_(random), random_(random) {}

    // Starts afresh for a preview of width x height pixels at cells of
    // cellPixels: the settings' rule, fifth rule, colours and look, and the
    // first of the patterns that fits (none: soups). The patterns are not owned and must outlive
    // the run. False when the colony's arrays cannot be had.
    bool start(const LifeSettings& settings, PatternSequence* patterns, int32_t width, int32_t height,
               int32_t cellPixels);
    // Where the settings' rule is looked up when it is a rule file's name (not
    // owned; null: no rule file's rule, Conway's in its place).
    void findRulesBy(RuleNames* names) { ruleNames_ = names; }
    // One generation, reseeded as the saver's colonies are, at this time in
    // seconds (by which labels fade).
    void step(double seconds = 0);
    // The colony as it stands, into a buffer of the size given to start; a
    // view that follows a pattern moves on to this time in seconds.
    void paint(PixelBuffer buffer, double seconds = 0);

    int32_t generation() const { return generation_; }
    const Colony& colony() const { return colony_; }
    int32_t cellPixels() const { return stamp_.size(); }
    // With the settings' labels on, the labels of its objects as they are
    // placed now for characters of the size given, in the buffer's pixels.
    bool namesObjects() const { return census_ != nullptr; }
    std::vector<PlacedLabel> labels(int32_t characterWidth, int32_t characterHeight, double seconds);

private:
    void buildColours();
    void paintView(PixelBuffer buffer) const;
    void sownAfresh();
    // Where cells of the plane are painted in the buffer.
    PixelRect pixelsOf(const CellBounds& cells) const;

    RuleNames* ruleNames_ = nullptr;
    ColonyWiring wiring_;  // the colony's sower, when it sows patterns
    Colony colony_;
    RandomNumbers& random_;
    CellLook look_;
    CellBatch cells_;
    CellStamp stamp_;
    ColonyView view_;
    ViewArea viewArea_ = {};
    CellShares shares_ = {};  // the stamp's look, for the view's cells
    bool rounded_ = false;
    int32_t stageColours_[3] = {};
    bool randomColours_ = false;
    int32_t background_ = 0;
    int32_t generation_ = 0;
    std::unique_ptr<ObjectCensus> census_;  // only while objects are named
    ObjectLabels labels_;
};
