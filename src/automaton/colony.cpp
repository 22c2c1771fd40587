#include "automaton/colony.h"

#include <cmath>

ColonySize colonySizeFor(int32_t sizeSetting) {
    int32_t columns = int32_t(std::floor(float(100 - sizeSetting) * 1.96f + 4.0f));
    int32_t rows = int32_t(std::floor(float(columns) * 0.75f));
    if (columns < LifeGrid::smallestSide) columns = LifeGrid::smallestSide;
    if (rows < LifeGrid::smallestSide) rows = LifeGrid::smallestSide;
    return {columns, rows};
}

void Colony::sow() {
    ++sowingCount_;
    stallWatch_.reset();
    grid_.clear();
    if (sower_ != nullptr)
        sower_->sow(*this);
    else
        grid_.sprinkleSoup(random_);
}

bool Colony::computeGeneration() {
    lastReseed_ = Reseed::none;
    if (!grid_.allocated()) return false;
    step();
    if (grid_.placedCount() <= thinnedOutPlacements) {
        lastReseed_ = Reseed::thinnedOut;
        if (sower_ != nullptr) {
            sow();
        } else {
            stallWatch_.reset();
            grid_.sprinkleSoup(random_);
        }
        return true;
    }
    if (!stallWatch_.stalled(grid_.fingerprint())) return false;
    lastReseed_ = Reseed::stalled;
    sow();
    return true;
}
