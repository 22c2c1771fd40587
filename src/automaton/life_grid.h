#pragma once
// The grid of the automaton: a wrapping field of aged cells, and the dying
// cells of Generations rules and the other states of rule files, that steps
// under a rule of any family and, while bursting is on, a fifth rule that
// splits a living cell past age 60 into children around it. It keeps the cells in its arrays, where they are edited,
// and hands each generation to the first of its engines that takes the rule.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "automaton/bit_tiles.h"
#include "automaton/cell_arrays.h"
#include "automaton/engine.h"
#include "automaton/position_step.h"
#include "automaton/random_numbers.h"
#include "automaton/range_step.h"
#include "automaton/step_basics.h"
#include "automaton/table_step.h"
#include "rules/life_rule.h"

class LifeGrid {
public:
    static constexpr int32_t smallestSide = 4;

    // The engines, in the order in which they are offered a rule; the one
    // that holds the colony stepped last, or, after an edit, is the step by
    // positions, whose form the arrays are.
    enum class EngineKind : uint8_t { bitTiles, byRange, byTable, byPositions };
    static constexpr size_t engineCount = 4;

    // Obtains empty arrays for a grid of this size (each side at least
    // smallestSide), giving back those held. On failure none is kept, the size
    // stays, and the result is false.
    bool allocate(int32_t columns, int32_t rows);
    // Gives back the arrays: the grid is empty and holds no cells until the next allocate.
    void release();
    bool allocated() const { return cells_.allocated(); }

    // Places a cell of this age at (x, y) unless one lives there, and counts the
    // placement; true when it placed one.
    bool placeCell(int32_t x, int32_t y, int32_t age = 1);
    // Places a dying cell (state 2 or more; a dying cell counts as no one's
    // neighbour) at (x, y) unless a cell is there; true when it placed one.
    bool placeDyingCell(int32_t x, int32_t y, int32_t state);
    // Takes away the cell at (x, y), living or dying, and its placement from
    // the counts around it (once: where a position was placed twice, one
    // placement stays counted); true when there was one. Not counted.
    bool removeCell(int32_t x, int32_t y);
    // A random soup sprinkled over the cells there are; the placements it makes
    // are the ones counted. With more than two states, each cell sown takes
    // one of states 1 to states - 1 at random.
    void sprinkleSoup(RandomNumbers& random, int32_t states = 2);
    // No cells, no counts, no placements.
    void clear();
    // Counting placements starts again from 0.
    void restartPlacementCount() { placedCount_ = 0; }
    // The arrays for an edit of the caller's own (tests craft counts with it);
    // the engine that holds the colony gives it back first.
    CellArrays& editCells();
    // The grid becomes one of this size holding the same cells, ages and
    // counts, position (x, y) now at (x + dx, y + dy) and nothing wrapped (see
    // CellArrays::relayOut). False, the grid as it was, when the arrays'
    // memory cannot be had; an engine whose memory cannot be had steps
    // nothing until the next allocate or relayOut, the others giving the same
    // colony.
    bool relayOut(int32_t columns, int32_t rows, int32_t dx, int32_t dy);

    // One generation under the rule and the ageing and, with bursting, the
    // fifth rule. A range rule whose counting finds no memory leaves no cell.
    void step(const LifeRule& rule, bool bursting, RandomNumbers& random);
    // The same by this engine when it takes the rule (else as step), for comparing engines.
    void stepBy(EngineKind engine, const LifeRule& rule, bool bursting, RandomNumbers& random);
    EngineKind holder() const { return holder_; }
    // Whether the tiles' step brings the ages on (true at first; see
    // BitTiles::setKeepsAges); kept through allocate and relayOut. Without,
    // ages() and cells() are behind while the tiles hold the colony, ageAt
    // and stateAt not: every living cell is then at age 1.
    void setKeepsAges(bool keeps);
    bool keepsAges() const { return bitTiles_.keepsAges(); }
    // Whether a step leaves the fingerprint of the generation it made (true at
    // first); kept through allocate and relayOut. Without, for a colony whose
    // stall nobody watches, the tiles and the table step skip its sum, and
    // fingerprint() is 0 until it is kept again, from the next step on.
    void setKeepsFingerprint(bool keeps);
    bool keepsFingerprint() const { return keepsFingerprint_; }

    int32_t columns() const { return cells_.columns(); }
    int32_t rows() const { return cells_.rows(); }
    int32_t cellCount() const { return cells_.cellCount(); }
    // Placements since the last step, sowing or clearing (the last step's own,
    // children's included, right after a step): a count of cells placed, not
    // of cells living.
    int32_t placedCount() const { return placedCount_; }
    // Of the colony made by the last step, from the positions its scan flagged
    // for a cell (those that burst among them, not their children), not from
    // ages, which change every generation: equal colonies give equal fingerprints.
    uint64_t fingerprint() const { return fingerprint_; }
    // False after a step whose engine found no memory for it, which left no cell.
    bool lastStepWhole() const { return lastStepWhole_; }
    // Row by row from the bottom, null without arrays: a cell's age (0 for no
    // cell, below 0 for a dying cell, whose state is 1 - age).
    const int32_t* ages() const { return cells_.ages(); }
    // Each position's count of the placements around it, for checks: the
    // living neighbours, and more where a position was placed twice. Empty
    // without arrays.
    std::vector<int32_t> neighbourCounts() const;
    int32_t ageAt(int32_t x, int32_t y) const {
        return holder_ == EngineKind::bitTiles && !keepsAges() ? bitTiles_.ageAt(x, y) : cells_.ageAt(x, y);
    }
    // 0 dead, 1 living, 2 or more dying.
    int32_t stateAt(int32_t x, int32_t y) const { return stepBasics::stateOfAge(ageAt(x, y)); }
    // The first x from this one on where row y holds a living or dying cell,
    // or columns() where none does; quick over empty stretches.
    int32_t nextCellInRow(int32_t y, int32_t x) const { return engine(holder_).nextCellInRow(cells_, y, x); }

    // A box that every living and dying cell lies in, found in what the
    // cells cost at most; it may be larger, by up to a tile or a block.
    CellRect roughCellBounds() const { return engine(holder_).boundsOfCells(cells_); }
    // The box of the living and dying cells that lie within this one.
    CellRect cellBoundsWithin(const CellRect& box) const;

    // Calls visit(x, y, age) for every living cell in scan order.
    template <class Visit>
    void forEachLiveCell(Visit visit) const {
        forEachAge([&](int32_t x, int32_t y, int32_t age) {
            if (age > 0) visit(x, y, age);
        });
    }
    // Calls visit(x, y, state) for every dying cell in scan order.
    template <class Visit>
    void forEachDyingCell(Visit visit) const {
        forEachAge([&](int32_t x, int32_t y, int32_t age) {
            if (age < 0) visit(x, y, 1 - age);
        });
    }

    // The arrays and the engines, for tests and benchmarks that look inside.
    const CellArrays& cells() const { return cells_; }
    PositionStep& positionStep() { return positionStep_; }
    const PositionStep& positionStep() const { return positionStep_; }
    RangeStep& rangeStep() { return rangeStep_; }
    const RangeStep& rangeStep() const { return rangeStep_; }
    const BitTiles& bitTiles() const { return bitTiles_; }
    TableStep& tableStep() { return tableStep_; }

private:
    // Calls visit(x, y, age) for every position with a cell, in scan order.
    template <class Visit>
    void forEachAge(Visit visit) const {
        if (!allocated()) return;
        for (int32_t y = 0; y < rows(); ++y)
            for (int32_t x = nextCellInRow(y, 0); x < columns(); x = nextCellInRow(y, x + 1)) visit(x, y, ageAt(x, y));
    }
    Engine& engine(EngineKind kind);
    const Engine& engine(EngineKind kind) const;
    // Hands the colony to this engine; false when it cannot take it (the
    // arrays then hold it).
    bool handTo(EngineKind kind);
    // Whether the engine has its memory and steps under the rule.
    bool takes(EngineKind kind, const LifeRule& rule) const;
    void stepWith(EngineKind kind, const LifeRule& rule, bool bursting, RandomNumbers& random);

    CellArrays cells_;
    BitTiles bitTiles_;
    RangeStep rangeStep_;
    TableStep tableStep_;
    PositionStep positionStep_;
    EngineKind holder_ = EngineKind::byPositions;
    bool ready_[engineCount] = {};  // by engine: has its memory for the grid's size
    int32_t placedCount_ = 0;
    uint64_t fingerprint_ = 0;
    bool keepsFingerprint_ = true;
    bool lastStepWhole_ = true;
};
