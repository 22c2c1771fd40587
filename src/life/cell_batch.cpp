#include "life/cell_batch.h"

#include <cmath>
#include <new>

namespace {

// As OpenGL turns a float colour into frame-buffer bytes: scaled in float,
// rounded to the nearest byte, halves to the even one.
uint8_t channelByte(float channel) {
    if (!(channel > 0.0f)) return 0;
    if (channel >= 1.0f) return 255;
    return uint8_t(std::nearbyint(channel * 255.0f));
}

}  // namespace

CellColour colourBytes(const RgbaColour& colour) {
    return {channelByte(colour.red), channelByte(colour.green), channelByte(colour.blue), channelByte(colour.alpha)};
}

namespace {

// A hexagonal neighbourhood is the eight around a cell but the north-east and
// south-west ones. Shifting each row half a cell further right than the one
// below it puts the two neighbours above (north and north-west) and the two
// below (south and south-east) half a cell either side of the cell, and the
// two left out a cell and a half away: each cell touches its six neighbours.
// The shift wraps within the columns, as the grid does.
float rowShift(const LifeRule& rule, int32_t row, int32_t columns) {
    if (rule.neighbourhood != Neighbourhood::hexagonal) return 0.0f;
    return std::fmod(float(row) * 0.5f, float(columns));
}

}  // namespace

CellShades::CellShades(const LifeRule& rule, const CellLook& look, const RgbaColour& background)
    : look_(look), lastState_(rule.states < shadedStates ? rule.states - 1 : shadedStates - 1) {
    for (int32_t age = 1; age < colourRampSize; ++age) ramp_[age] = colourBytes(look.cellColour(rule, age, background));
    for (int32_t state = 2; state <= lastState_; ++state)
        dying_[state] = colourBytes(look.cellColour(rule, 1 - state, background));
}

bool CellBatch::reserve(int32_t cellCount) {
    if (capacity_ < cellCount) {
        positions_.reset(new (std::nothrow) float[size_t(cellCount) * 2]);
        colours_.reset(new (std::nothrow) CellColour[size_t(cellCount)]);
        capacity_ = positions_ != nullptr && colours_ != nullptr ? cellCount : 0;
    }
    return capacity_ >= cellCount;
}

void CellBatch::build(const LifeGrid& grid, const LifeRule& rule, const CellLook& look, const RgbaColour& background) {
    count_ = 0;
    image_ = false;
    if (!grid.allocated() || !reserve(grid.cellCount())) return;
    const CellShades shades(rule, look, background);
    const int32_t* ages = grid.ages();
    const int32_t columns = grid.columns();
    float* position = positions_.get();
    for (int32_t y = 0, i = 0; y < grid.rows(); ++y) {
        const float shift = rowShift(rule, y, columns);
        for (int32_t x = 0; x < columns; ++x, ++i) {
            const int32_t age = ages[i];
            if (age == 0) continue;
            const float shown = float(x) + shift;
            *position++ = shown < float(columns) ? shown : shown - float(columns);
            *position++ = float(y);
            colours_[size_t(count_++)] = shades.of(age);
        }
    }
}

void CellBatch::buildImage(const LifeGrid& grid, const LifeRule& rule, const CellLook& look,
                           const RgbaColour& background) {
    count_ = 0;
    image_ = true;
    if (!grid.allocated() || !reserve(grid.cellCount())) return;
    const CellShades shades(rule, look, background);
    const CellColour empty = colourBytes(background);
    const int32_t* ages = grid.ages();
    for (count_ = 0; count_ < grid.cellCount(); ++count_)
        colours_[size_t(count_)] = ages[count_] == 0 ? empty : shades.of(ages[count_]);
}
