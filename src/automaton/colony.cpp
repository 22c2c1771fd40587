#include "automaton/colony.h"

#include <algorithm>
#include <cmath>

#include "rules/rule_choice.h"

ColonySize colonySizeFor(int32_t sizeSetting) {
    int32_t columns = int32_t(std::floor(float(100 - sizeSetting) * 1.96f + 4.0f));
    int32_t rows = int32_t(std::floor(float(columns) * 0.75f));
    if (columns < LifeGrid::smallestSide) columns = LifeGrid::smallestSide;
    if (rows < LifeGrid::smallestSide) rows = LifeGrid::smallestSide;
    return {columns, rows};
}

namespace {

bool holds(ColonySize size, int32_t width, int32_t height) { return width <= size.columns && height <= size.rows; }

}  // namespace

int32_t sideWithFitMargin(int32_t side) { return side + 2 * ((side + 3) / 4); }

GridFit gridToHold(ColonySize own, ColonySize room, int32_t width, int32_t height) {
    const int32_t wantedColumns = sideWithFitMargin(width), wantedRows = sideWithFitMargin(height);
    if (holds(own, wantedColumns, wantedRows) || !holds(room, width, height)) return {holds(own, width, height), own};
    // The pixels a cell gets: the grid spans the room, and where the room is
    // shorter than the pattern and its margin, a cell gets one pixel.
    const double pitch = std::min(double(room.columns) / std::min(wantedColumns, room.columns),
                                  double(room.rows) / std::min(wantedRows, room.rows));
    const auto cellsAcross = [pitch](int32_t pixels) { return int32_t(double(pixels) / pitch + 1e-6); };
    const ColonySize grown = {std::max(own.columns, cellsAcross(room.columns)),
                              std::max(own.rows, cellsAcross(room.rows))};
    return {true, {std::min(grown.columns, room.columns), std::min(grown.rows, room.rows)}};
}

bool Colony::allocate(int32_t columns, int32_t rows) {
    ownSize_ = {columns, rows};
    return field_.makeTorus(columns, rows);
}

void Colony::sow() {
    ++sowingCount_;
    stallWatch_.reset();
    if (sower_ == nullptr) {
        sowSoup();
        return;
    }
    field_.clear();
    sower_->sow(*this);
}

void Colony::sowSoup() {
    returnToOwnSize();
    if (!ruleFitsColony(rule_, grid().columns(), grid().rows()).ok) rule_ = conwayRule;
    sprinkleSoup();
}

// A rule file's states are all its own, so its soups hold each of them; the
// other rules' soups are of living cells.
void Colony::sprinkleSoup() { grid().sprinkleSoup(random_, rule_.notation == RuleNotation::file ? rule_.states : 2); }

bool Colony::computeGeneration() {
    lastReseed_ = Reseed::none;
    if (!grid().allocated()) return false;
    if (!step()) {
        lastReseed_ = Reseed::outgrown;
        sow();
        return true;
    }
    const bool onTorus = field_.isTorus();
    if (grid().placedCount() <= (onTorus ? thinnedOutPlacements : 0)) {
        lastReseed_ = Reseed::thinnedOut;
        if (sower_ != nullptr || !onTorus) {
            sow();
        } else {
            stallWatch_.reset();
            sprinkleSoup();
        }
        return true;
    }
    if (!stallWatch_.stalled(grid().fingerprint())) return false;
    lastReseed_ = Reseed::stalled;
    sow();
    return true;
}
