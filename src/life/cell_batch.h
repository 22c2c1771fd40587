#pragma once
// The living cells of a grid as OpenGL 1.1 client arrays: for each cell, in scan
// order, its column and row as two floats and its age's colour as four bytes.
// Built once a generation, drawn whenever the picture is shown.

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

class CellBatch {
public:
    // Fills the arrays from the grid's living cells in the look's colours; the
    // arrays grow to the grid's size once and are kept. Where they cannot grow
    // the batch is empty.
    void build(const LifeGrid& grid, const CellLook& look);

    int32_t count() const { return count_; }
    const float* positions() const { return positions_.get(); }  // x, y of each cell
    const CellColour* colours() const { return colours_.get(); }

private:
    std::unique_ptr<float[]> positions_;
    std::unique_ptr<CellColour[]> colours_;
    int32_t capacity_ = 0;
    int32_t count_ = 0;
};
