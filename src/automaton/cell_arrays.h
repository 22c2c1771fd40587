#pragma once
// The torus's cells as the grid keeps them and every engine is loaded from:
// each position's age and the count of placements around it, for this
// generation and the next, which trade places; and, by block, whether either
// may have been written (holds anything but 0), so that empty blocks are
// skipped. An age is 0 for no cell, above 0 for a living cell and below 0 for
// a dying one, whose state is 1 - age.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "automaton/grid_memory.h"

// The array offsets of a position's row and the rows below and above it, and
// of its column and the columns left and right of it, already wrapped.
struct Surroundings {
    int32_t rowBelow, row, rowAbove;
    int32_t left, x, right;
};

// A placement at the position counted by each of its eight neighbours (change
// 1), or taken back from them (-1).
inline void countAround(int32_t* counts, const Surroundings& at, int32_t change) {
    counts[at.rowBelow + at.left] += change;
    counts[at.rowBelow + at.x] += change;
    counts[at.rowBelow + at.right] += change;
    counts[at.row + at.left] += change;
    counts[at.row + at.right] += change;
    counts[at.rowAbove + at.left] += change;
    counts[at.rowAbove + at.x] += change;
    counts[at.rowAbove + at.right] += change;
}

// A cell of this age at the position, counted once by each of its eight neighbours.
inline void placeAround(int32_t* ages, int32_t* counts, const Surroundings& at, int32_t age) {
    countAround(counts, at, 1);
    ages[at.row + at.x] = age;
}

// Positions left to right and rows bottom to top, both ends included; empty
// when left > right.
struct CellRect {
    int32_t left, bottom, right, top;

    bool empty() const { return left > right || bottom > top; }
};
constexpr CellRect noCells = {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};

class CellArrays {
public:
    static constexpr int32_t blockColumns = 128;
    static constexpr int32_t blockRows = 16;

    // Empty arrays for a grid of this size, giving back those held; on failure
    // none is kept and the result is false.
    bool allocate(int32_t columns, int32_t rows);
    void release();
    bool allocated() const { return ages_.get() != nullptr; }

    int32_t columns() const { return columns_; }
    int32_t rows() const { return rows_; }
    int32_t cellCount() const { return columns_ * rows_; }

    // Row by row from the bottom.
    int32_t* ages() { return ages_.get(); }
    const int32_t* ages() const { return ages_.get(); }
    int32_t* neighbourCounts() { return neighbourCounts_.get(); }
    const int32_t* neighbourCounts() const { return neighbourCounts_.get(); }
    int32_t* nextAges() { return nextAges_.get(); }
    const int32_t* nextAges() const { return nextAges_.get(); }
    int32_t* nextNeighbourCounts() { return nextNeighbourCounts_.get(); }
    const int32_t* nextNeighbourCounts() const { return nextNeighbourCounts_.get(); }
    int32_t ageAt(int32_t x, int32_t y) const { return ages_[size_t(y * columns_ + x)]; }

    // By block, row by row of blocks.
    uint8_t* written() { return written_.data(); }
    const uint8_t* written() const { return written_.data(); }
    uint8_t* nextWritten() { return nextWritten_.data(); }
    int32_t blocksPerRow() const { return blocksPerRow_; }
    int32_t blockRowCount() const { return blockRowCount_; }
    int32_t blockOf(int32_t x, int32_t y) const { return y / blockRows * blocksPerRow_ + x / blockColumns; }

    Surroundings around(int32_t x, int32_t y) const;
    // A cell of this age at (x, y) in this generation or the next, whatever was there.
    void place(int32_t x, int32_t y, int32_t age) { placeInto(ages(), neighbourCounts(), written(), x, y, age); }
    void placeNext(int32_t x, int32_t y, int32_t age) {
        placeInto(nextAges(), nextNeighbourCounts(), nextWritten(), x, y, age);
    }
    // Flags the blocks that a placement at (x, y), or a change of its age, may touch.
    void markPlacement(uint8_t* blocks, int32_t x, int32_t y) const;
    // Flags the blocks that rows y - 1 to y + 1 take in these block columns.
    void markRows(uint8_t* blocks, int32_t y, const int32_t (&blockColumnsTouched)[3]) const;
    // Whoever wrote the arrays without saying where.
    void markEveryBlockWritten();
    // By block: whether it or one of the eight around it (wrapping) may have
    // been written in this generation.
    std::vector<uint8_t> blocksNearWritten() const;
    // The first x from this one on where row y holds a living or dying cell, or columns().
    int32_t nextCellInRow(int32_t y, int32_t x) const;

    // Takes the cell at (x, y) away, and a living one's placement from the counts around it.
    void remove(int32_t x, int32_t y);
    // The box of the blocks written in this generation: every cell lies in it.
    CellRect writtenBounds() const;
    // The arrays of a grid of this size hold this one's, position (x, y) now at
    // (x + dx, y + dy), nothing wrapped: what would fall outside is left out,
    // so the caller keeps the cells and the counts around them inside. The
    // next generation's arrays, empty between steps, stay so. False, the
    // arrays kept as they were, when the memory cannot be had.
    bool relayOut(int32_t columns, int32_t rows, int32_t dx, int32_t dy);

    // No cells and no counts.
    void clear();
    // The next generation becomes this one, and the old one, cleared where it
    // was written, the next.
    void advance();

private:
    void placeInto(int32_t* ages, int32_t* counts, uint8_t* blocks, int32_t x, int32_t y, int32_t age) const;
    // Row y's positions x to end - 1 into the arrays of other, dx and dy along.
    void copyRowInto(CellArrays& other, int32_t y, int32_t x, int32_t end, int32_t dx, int32_t dy) const;
    void swap(CellArrays& other);
    void clearWrittenBlocks(int32_t* ages, int32_t* counts, const uint8_t* blocks) const;

    int32_t columns_ = 0;
    int32_t rows_ = 0;
    GridArray<int32_t> neighbourCounts_, ages_, nextAges_, nextNeighbourCounts_;
    std::vector<uint8_t> written_, nextWritten_;
    int32_t blocksPerRow_ = 0;
    int32_t blockRowCount_ = 0;
};
