#pragma once
// The living and dying cells of a grid as OpenGL 1.1 client arrays: for each
// cell, in scan order, where it is drawn as two floats (its column and row; a
// hexagonal rule's rows are sheared into a hexagonal lattice) and its colour as
// four bytes (its age's, or its dying state's). Or, for a grid of cells too
// small to draw one by one, the grid as an image: a pixel a position. Built
// once a generation, drawn whenever the picture is shown.

#include <cstdint>
#include <memory>

#include "automaton/life_grid.h"
#include "life/cell_look.h"

struct CellColour {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
    uint8_t alpha;
};
// The bytes that a colour of 0 to 1 a channel becomes in an 8-bit frame buffer.
CellColour colourBytes(const RgbaColour& colour);

// The bytes of each age's colour and each other state's under a rule in a look (see
// CellLook::cellColour), for one build.
class CellShades {
public:
    CellShades(const LifeRule& rule, const CellLook& look, const RgbaColour& background);
    // A living cell's (age above 0) or a dying one's (below 0).
    CellColour of(int32_t age) const {
        if (age > 0) return ramp_[&look_.colourForAge(age) - look_.colourRamp];
        const int32_t state = stepBasics::stateOfAge(age);
        return dying_[state < lastState_ ? state : lastState_];
    }

private:
    // Generations rules have at most 256 states; a rule with more would show
    // its later states in the last shade.
    static constexpr int32_t shadedStates = 256;

    const CellLook& look_;
    const int32_t lastState_;
    CellColour ramp_[colourRampSize] = {};
    CellColour dying_[shadedStates] = {};
};

class CellBatch {
public:
    // Fills the arrays from the grid's cells in the look's colours, the dying
    // ones fading toward the background over the rule's states; the arrays grow
    // to the grid's size once and are kept. Where they cannot grow the batch is
    // empty.
    void build(const LifeGrid& grid, const LifeRule& rule, const CellLook& look, const RgbaColour& background);
    // The image instead: a colour for every position, row by row from the
    // bottom, the background's where there is no cell. Hexagonal rows are not
    // shifted.
    void buildImage(const LifeGrid& grid, const LifeRule& rule, const CellLook& look, const RgbaColour& background);

    bool isImage() const { return image_; }
    int32_t count() const { return count_; }                     // of cells, or of an image's pixels
    const float* positions() const { return positions_.get(); }  // x, y of each cell, in cells; none in an image
    const CellColour* colours() const { return colours_.get(); }

private:
    bool reserve(int32_t cellCount);

    std::unique_ptr<float[]> positions_;
    std::unique_ptr<CellColour[]> colours_;
    int32_t capacity_ = 0;
    int32_t count_ = 0;
    bool image_ = false;
};
