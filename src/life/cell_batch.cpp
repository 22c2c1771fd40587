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

void CellBatch::build(const LifeGrid& grid, const CellLook& look) {
    count_ = 0;
    if (!grid.allocated()) return;
    if (capacity_ < grid.cellCount()) {
        positions_.reset(new (std::nothrow) float[size_t(grid.cellCount()) * 2]);
        colours_.reset(new (std::nothrow) CellColour[size_t(grid.cellCount())]);
        capacity_ = positions_ != nullptr && colours_ != nullptr ? grid.cellCount() : 0;
        if (capacity_ == 0) return;
    }
    CellColour ramp[colourRampSize];
    for (int32_t age = 0; age < colourRampSize; ++age) ramp[age] = colourBytes(look.colourRamp[age]);
    float* position = positions_.get();
    grid.forEachLiveCell([&](int32_t x, int32_t y, int32_t age) {
        if (count_ == capacity_) return;
        *position++ = float(x);
        *position++ = float(y);
        colours_[size_t(count_++)] = ramp[&look.colourForAge(age) - look.colourRamp];
    });
}
