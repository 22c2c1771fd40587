#include "patterns/pattern_placement.h"

#include <cstdio>

#include "automaton/colony.h"

namespace {

// Enough copies of a small pattern to stay clear of a thinned-out colony,
// within an eighth of the colony's area.
constexpr int32_t cellsWanted = 2 * (thinnedOutPlacements + 1);
constexpr int32_t mostCopies = 8;

int32_t copiesFor(const Pattern& pattern, const LifeGrid& grid) {
    const int32_t wanted = (cellsWanted + pattern.cellCount() - 1) / pattern.cellCount();
    const int64_t box = int64_t(pattern.width + 2) * (pattern.height + 2);
    const int64_t room = int64_t(grid.cellCount()) / (8 * box);
    int32_t copies = wanted < mostCopies ? wanted : mostCopies;
    if (copies > room) copies = int32_t(room);
    return copies < 1 ? 1 : copies;
}

// One copy with its top-left corner at (left, top) of the screen, rows of the
// pattern going down the screen, which is towards row 0 of the grid.
void placeCopy(LifeGrid& grid, const Pattern& pattern, int32_t ruleStates, int32_t left, int32_t top) {
    for (const PatternCell& cell : pattern) {
        int32_t x = left + cell.x, y = top - cell.y;
        if (x >= grid.columns()) x -= grid.columns();
        if (y < 0) y += grid.rows();
        if (cell.state == 1)
            grid.placeCell(x, y);
        else if (cell.state < ruleStates)
            grid.placeDyingCell(x, y, cell.state);
    }
}

}  // namespace

PatternPlacement placePattern(LifeGrid& grid, const Pattern& pattern, int32_t ruleStates, bool scatter,
                              RandomNumbers& random) {
    PatternPlacement placement = {false, 0, {}};
    if (!grid.allocated() || pattern.cellCount() == 0) {
        std::snprintf(placement.message, sizeof placement.message, "There is nothing to place or no colony.");
        return placement;
    }
    if (pattern.width > grid.columns() || pattern.height > grid.rows()) {
        std::snprintf(placement.message, sizeof placement.message,
                      "The pattern is %d x %d cells, larger than the colony of %d x %d.", int(pattern.width),
                      int(pattern.height), int(grid.columns()), int(grid.rows()));
        return placement;
    }
    grid.restartPlacementCount();
    const int32_t top = (grid.rows() - pattern.height) / 2 + pattern.height - 1;
    placeCopy(grid, pattern, ruleStates, (grid.columns() - pattern.width) / 2, top);
    placement.copies = scatter ? copiesFor(pattern, grid) : 1;
    for (int32_t copy = 1; copy < placement.copies; ++copy) {
        const int32_t left = random.next() % grid.columns();
        placeCopy(grid, pattern, ruleStates, left, random.next() % grid.rows());
    }
    placement.ok = true;
    return placement;
}
