#include "automaton/life_grid.h"

#include <algorithm>
#include <initializer_list>

namespace {

constexpr LifeGrid::EngineKind enginesInTurn[] = {LifeGrid::EngineKind::bitTiles, LifeGrid::EngineKind::byRange,
                                                  LifeGrid::EngineKind::byTable, LifeGrid::EngineKind::byPositions};

}  // namespace

bool LifeGrid::allocate(int32_t columns, int32_t rows) {
    release();
    holder_ = EngineKind::byPositions;
    if (!cells_.allocate(columns, rows)) return false;
    for (const EngineKind kind : enginesInTurn) {
        ready_[size_t(kind)] = engine(kind).allocate(columns, rows);
        if (!ready_[size_t(kind)]) {
            release();
            return false;
        }
    }
    return true;
}

void LifeGrid::release() {
    cells_.release();
    for (const EngineKind kind : enginesInTurn) engine(kind).release();
    holder_ = EngineKind::byPositions;
    placedCount_ = 0;
}

Engine& LifeGrid::engine(EngineKind kind) {
    switch (kind) {
        case EngineKind::bitTiles:
            return bitTiles_;
        case EngineKind::byRange:
            return rangeStep_;
        case EngineKind::byTable:
            return tableStep_;
        case EngineKind::byPositions:
            break;
    }
    return positionStep_;
}

const Engine& LifeGrid::engine(EngineKind kind) const { return const_cast<LifeGrid*>(this)->engine(kind); }

bool LifeGrid::handTo(EngineKind kind) {
    if (kind == holder_) return true;
    engine(holder_).unload(cells_);
    holder_ = EngineKind::byPositions;
    if (!engine(kind).load(cells_)) return false;
    holder_ = kind;
    return true;
}

void LifeGrid::setKeepsAges(bool keeps) {
    // The ages that the arrays hold are the ones the tiles go on from.
    if (keeps != keepsAges()) handTo(EngineKind::byPositions);
    bitTiles_.setKeepsAges(keeps);
}

void LifeGrid::setKeepsFingerprint(bool keeps) {
    // The table step's sum goes on from the one that its load adds up.
    if (keeps != keepsFingerprint_) handTo(EngineKind::byPositions);
    keepsFingerprint_ = keeps;
    bitTiles_.setKeepsFingerprint(keeps);
    tableStep_.setKeepsFingerprint(keeps);
    if (!keeps) fingerprint_ = 0;
}

CellArrays& LifeGrid::editCells() {
    handTo(EngineKind::byPositions);
    return cells_;
}

bool LifeGrid::relayOut(int32_t columns, int32_t rows, int32_t dx, int32_t dy) {
    if (!allocated() || !editCells().relayOut(columns, rows, dx, dy)) return false;
    for (const EngineKind kind : enginesInTurn) ready_[size_t(kind)] = engine(kind).allocate(columns, rows);
    return true;
}

CellRect LifeGrid::cellBoundsWithin(const CellRect& box) const {
    CellRect found = noCells;
    for (int32_t y = std::max(box.bottom, 0); y <= std::min(box.top, rows() - 1); ++y) {
        const int32_t first = nextCellInRow(y, std::max(box.left, 0));
        if (first > box.right || first >= columns()) continue;
        int32_t last = first;
        for (int32_t x = nextCellInRow(y, first + 1); x <= box.right && x < columns(); x = nextCellInRow(y, x + 1))
            last = x;
        found = {std::min(found.left, first), std::min(found.bottom, y), std::max(found.right, last), y};
    }
    return found;
}

std::vector<int32_t> LifeGrid::neighbourCounts() const {
    if (!allocated()) return {};
    std::vector<int32_t> counts(cells_.neighbourCounts(), cells_.neighbourCounts() + cellCount());
    engine(holder_).writeCounts(counts.data());
    return counts;
}

bool LifeGrid::placeCell(int32_t x, int32_t y, int32_t age) {
    if (!allocated() || ageAt(x, y) != 0) return false;
    editCells().place(x, y, age);
    ++placedCount_;
    return true;
}

bool LifeGrid::removeCell(int32_t x, int32_t y) {
    if (!allocated() || ageAt(x, y) == 0) return false;
    editCells().remove(x, y);
    return true;
}

bool LifeGrid::placeDyingCell(int32_t x, int32_t y, int32_t state) {
    if (!allocated() || ageAt(x, y) != 0 || state < 2) return false;
    CellArrays& cells = editCells();
    cells.ages()[y * columns() + x] = 1 - state;
    cells.markPlacement(cells.written(), x, y);
    return true;
}

void LifeGrid::sprinkleSoup(RandomNumbers& random, int32_t states) {
    placedCount_ = 0;
    if (!allocated()) return;
    const int32_t count = cellCount();
    const int32_t attempts = count / 2 + random.next() % (count - count / 2);
    for (int32_t attempt = 0; attempt < attempts; ++attempt) {
        const int32_t x = random.next() % columns();
        const int32_t y = random.next() % rows();
        const int32_t state = states > 2 ? 1 + random.next() % (states - 1) : 1;
        if (state == 1)
            placeCell(x, y);
        else
            placeDyingCell(x, y, state);
    }
}

void LifeGrid::clear() {
    placedCount_ = 0;
    holder_ = EngineKind::byPositions;  // nothing of the colony is left to give back
    cells_.clear();
}

bool LifeGrid::takes(EngineKind kind, const LifeRule& rule) const {
    return ready_[size_t(kind)] && engine(kind).takes(rule);
}

void LifeGrid::step(const LifeRule& rule, bool bursting, RandomNumbers& random) {
    if (!allocated()) return;
    for (const EngineKind kind : enginesInTurn)
        if (takes(kind, rule) && handTo(kind)) return stepWith(kind, rule, bursting, random);
}

void LifeGrid::stepBy(EngineKind kind, const LifeRule& rule, bool bursting, RandomNumbers& random) {
    if (!allocated()) return;
    if (takes(kind, rule) && handTo(kind)) return stepWith(kind, rule, bursting, random);
    step(rule, bursting, random);
}

void LifeGrid::stepWith(EngineKind kind, const LifeRule& rule, bool bursting, RandomNumbers& random) {
    const StepOutcome outcome = engine(kind).step(cells_, rule, bursting, random);
    placedCount_ = outcome.placedCount;
    fingerprint_ = keepsFingerprint_ ? outcome.fingerprint : 0;
    lastStepWhole_ = outcome.whole;
}
