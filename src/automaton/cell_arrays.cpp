/*
 * Keeps a wrapping grid's ages and neighbour counts in two generations, the current one and the
 * next, with a flag for each block of cells that has been written. An unflagged block holds only
 * zeros in both arrays, which is what lets bounds, copying and clearing pass over it. Placements
 * write into the arrays and flag the blocks they touch. Advancing then swaps the generations and
 * uses the old flags to wipe the arrays that will receive the following one. A write that goes
 * unflagged would therefore survive into a later generation.
 */
#include "automaton/cell_arrays.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "automaton/step_basics.h"

using stepBasics::wrap;

bool CellArrays::allocate(int32_t columns, int32_t rows) {
    release();
    columns_ = columns;
    rows_ = rows;
    for (GridArray<int32_t>* array : {&neighbourCounts_, &ages_, &nextAges_, &nextNeighbourCounts_})
        if (!array->obtain(size_t(cellCount()))) {
            release();
            return false;
        }
    // Rounded up, so that a partial block at the edge gets a flag too: if blocks were 16 columns
    // wide, 100 columns would need 7.
    blocksPerRow_ = (columns + blockColumns - 1) / blockColumns;
    blockRowCount_ = (rows + blockRows - 1) / blockRows;
    const size_t blockCount = size_t(blocksPerRow_) * size_t(blockRowCount_);
    written_.assign(blockCount, 0);
    nextWritten_.assign(blockCount, 0);
    return true;
}

void CellArrays::release() {
    for (GridArray<int32_t>* array : {&neighbourCounts_, &ages_, &nextAges_, &nextNeighbourCounts_}) array->release();
    written_ = {};
    nextWritten_ = {};
}

// Rows are given as the position of their first cell, columns as plain x, so a neighbour's
// position is one sum. On a grid of 10 columns and 5 rows, (0, 0) gives rows 40, 0 and 10 and
// columns 9, 0 and 1.
Surroundings CellArrays::around(int32_t x, int32_t y) const {
    return {wrap(y - 1, rows_) * columns_, y * columns_, wrap(y + 1, rows_) * columns_, wrap(x - 1, columns_), x,
            wrap(x + 1, columns_)};
}

// The flags cover the neighbours as well as the cell, since their counts are written too and may
// lie in other blocks.
void CellArrays::placeInto(int32_t* ages, int32_t* counts, uint8_t* blocks, int32_t x, int32_t y, int32_t age) const {
    placeAround(ages, counts, around(x, y), age);
    markPlacement(blocks, x, y);
}

// Kept out of the scan: inlined there, it made a busy grid's step run some 3 %
// more instructions.
[[gnu::noinline]] void CellArrays::markRows(uint8_t* blocks, int32_t y, const int32_t (&blockColumnsTouched)[3]) const {
    for (const int32_t row : {wrap(y - 1, rows_), y, wrap(y + 1, rows_)}) {
        // The division comes first and rounds down to the block's row; multiplying first would
        // give a wrong offset.
        uint8_t* const rowBlocks = blocks + row / blockRows * blocksPerRow_;
        for (const int32_t column : blockColumnsTouched) rowBlocks[column] = 1;
    }
}

void CellArrays::markPlacement(uint8_t* blocks, int32_t x, int32_t y) const {
    // The three entries are often the same block, which is then just flagged again. At x = 0 the
    // first is the last block of the row, because the left neighbour wraps.
    const int32_t touched[3] = {wrap(x - 1, columns_) / blockColumns, x / blockColumns,
                                wrap(x + 1, columns_) / blockColumns};
    markRows(blocks, y, touched);
}

// A flag too many costs only time in later scans and clearing, whereas one too few would leave
// stale values behind.
void CellArrays::markEveryBlockWritten() { std::fill(written_.begin(), written_.end(), 1); }

std::vector<uint8_t> CellArrays::blocksNearWritten() const {
    std::vector<uint8_t> near(written_.size(), 0);
    for (int32_t blockRow = 0; blockRow < blockRowCount_; ++blockRow)
        for (int32_t column = 0; column < blocksPerRow_; ++column) {
            if (written_[size_t(blockRow * blocksPerRow_ + column)] == 0) continue;
            for (int32_t dy = -1; dy <= 1; ++dy)
                for (int32_t dx = -1; dx <= 1; ++dx)
                    near[size_t(wrap(blockRow + dy, blockRowCount_) * blocksPerRow_ +
                                wrap(column + dx, blocksPerRow_))] = 1;
        }
    return near;
}

// Stops at any age other than 0, negative ones included, and gives columns_ when the rest of the
// row is empty.
int32_t CellArrays::nextCellInRow(int32_t y, int32_t x) const {
    const int32_t* const row = ages() + y * columns_;
    while (x < columns_ && row[x] == 0) ++x;
    return x;
}

void CellArrays::remove(int32_t x, int32_t y) {
    const Surroundings at = around(x, y);
    // Only a cell of positive age is taken out of its neighbours' counts, so this must read the
    // age before it is zeroed. Removing from an empty position changes nothing.
    if (ages_[at.row + at.x] > 0) countAround(neighbourCounts(), at, -1);
    ages_[at.row + at.x] = 0;
}

// The corners are inclusive and may reach beyond the cells, as flags outlast them. The last block
// is clipped to the grid: with 100 columns and blocks of 16, block 6 would end at 111 but gives
// 99.
CellRect CellArrays::writtenBounds() const {
    CellRect blocks = noCells;
    for (int32_t blockRow = 0; blockRow < blockRowCount_; ++blockRow)
        for (int32_t column = 0; column < blocksPerRow_; ++column) {
            if (written_[size_t(blockRow * blocksPerRow_ + column)] == 0) continue;
            blocks = {std::min(blocks.left, column), std::min(blocks.bottom, blockRow), std::max(blocks.right, column),
                      std::max(blocks.top, blockRow)};
        }
    if (blocks.empty()) return noCells;
    return {blocks.left * blockColumns, blocks.bottom * blockRows,
            std::min((blocks.right + 1) * blockColumns, columns_) - 1,
            std::min((blocks.top + 1) * blockRows, rows_) - 1};
}

void CellArrays::copyRowInto(CellArrays& other, int32_t y, int32_t x, int32_t end, int32_t dx, int32_t dy) const {
    const int32_t toY = y + dy;
    // Clips the stretch to what lands inside the other grid. With dx = -3, x = 0, end = 16 and 10
    // columns there, 3 up to 13 is copied to 0 up to 10.
    const int32_t from = std::max(x, -dx), to = std::min(end, other.columns_ - dx);
    if (toY < 0 || toY >= other.rows_ || from >= to) return;
    const size_t source = size_t(y) * size_t(columns_) + size_t(from);
    const size_t target = size_t(toY) * size_t(other.columns_) + size_t(from + dx);
    // Blocks stay written where cells have gone: copying their zeros would
    // touch the new arrays' memory for nothing.
    const auto zero = [](int32_t value) { return value == 0; };
    // Ages alone would not do: a row beside a living cell can be empty and still hold counts.
    if (std::all_of(ages() + source, ages() + source + (to - from), zero) &&
        std::all_of(neighbourCounts() + source, neighbourCounts() + source + (to - from), zero))
        return;
    std::memcpy(other.ages() + target, ages() + source, size_t(to - from) * sizeof(int32_t));
    std::memcpy(other.neighbourCounts() + target, neighbourCounts() + source, size_t(to - from) * sizeof(int32_t));
    uint8_t* const blocks = other.written() + toY / blockRows * other.blocksPerRow_;
    // The shift need not be a multiple of the block size, so one source block can land in two:
    // columns 0 to 15 moved by 5 reach 5 to 20.
    for (int32_t column = (from + dx) / blockColumns; column <= (to - 1 + dx) / blockColumns; ++column)
        blocks[column] = 1;
}

bool CellArrays::relayOut(int32_t columns, int32_t rows, int32_t dx, int32_t dy) {
    CellArrays moved;
    // Everything is built in a separate object, so a failed allocation leaves this one as it was.
    if (!moved.allocate(columns, rows)) return false;
    for (int32_t blockRow = 0; blockRow < blockRowCount_; ++blockRow)
        for (int32_t column = 0; column < blocksPerRow_; ++column) {
            if (written_[size_t(blockRow * blocksPerRow_ + column)] == 0) continue;
            const int32_t lastRow = std::min((blockRow + 1) * blockRows, rows_);
            const int32_t x = column * blockColumns, end = std::min(x + blockColumns, columns_);
            for (int32_t y = blockRow * blockRows; y < lastRow; ++y) copyRowInto(moved, y, x, end, dx, dy);
        }
    swap(moved);
    return true;
}

// Sizes, arrays and flags must change hands together, since a flag's index means nothing under
// another layout.
void CellArrays::swap(CellArrays& other) {
    std::swap(columns_, other.columns_);
    std::swap(rows_, other.rows_);
    for (auto [mine, theirs] :
         {std::pair{&ages_, &other.ages_}, std::pair{&neighbourCounts_, &other.neighbourCounts_},
          std::pair{&nextAges_, &other.nextAges_}, std::pair{&nextNeighbourCounts_, &other.nextNeighbourCounts_}})
        mine->swap(*theirs);
    written_.swap(other.written_);
    nextWritten_.swap(other.nextWritten_);
    std::swap(blocksPerRow_, other.blocksPerRow_);
    std::swap(blockRowCount_, other.blockRowCount_);
}

void CellArrays::clear() {
    if (!allocated()) return;
    const size_t bytes = size_t(cellCount()) * sizeof(int32_t);
    std::memset(ages(), 0, bytes);
    std::memset(neighbourCounts(), 0, bytes);
    std::fill(written_.begin(), written_.end(), 0);
}

void CellArrays::advance() {
    ages_.swap(nextAges_);
    neighbourCounts_.swap(nextNeighbourCounts_);
    // The arrays just swapped out are described by written_ until the flags are swapped below, so
    // clearing has to come between the two swaps.
    clearWrittenBlocks(nextAges(), nextNeighbourCounts(), written_.data());
    written_.swap(nextWritten_);
    std::fill(nextWritten_.begin(), nextWritten_.end(), 0);
}

// Stretches of neighbouring blocks, row by row; those that meet in memory are
// cleared together, so that a busy grid is cleared in one go.
void CellArrays::clearWrittenBlocks(int32_t* ages, int32_t* counts, const uint8_t* blocks) const {
    size_t start = 0, stop = 0;  // the positions waiting to be cleared
    const auto clearWaiting = [&] {
        std::memset(ages + start, 0, (stop - start) * sizeof(int32_t));
        std::memset(counts + start, 0, (stop - start) * sizeof(int32_t));
    };
    for (int32_t blockRow = 0; blockRow < blockRowCount_; ++blockRow) {
        const uint8_t* const rowBlocks = blocks + blockRow * blocksPerRow_;
        const int32_t lastRow = std::min((blockRow + 1) * blockRows, rows_);
        for (int32_t first = 0, end = 0; first < blocksPerRow_; first = end) {
            end = first + 1;
            while (end < blocksPerRow_ && rowBlocks[end] == rowBlocks[first]) ++end;
            if (rowBlocks[first] == 0) continue;
            const int32_t x = first * blockColumns;
            const size_t length = size_t(std::min(end * blockColumns, columns_) - x);
            for (int32_t y = blockRow * blockRows; y < lastRow; ++y) {
                const size_t from = size_t(y) * size_t(columns_) + size_t(x);
                // A stretch as wide as the grid starts each row where the last one stopped and
                // keeps growing. With 100 columns, a stretch from 16 to 48 is followed by one at
                // 116, so the first is cleared before the new one starts.
                if (from != stop) {
                    clearWaiting();
                    start = from;
                }
                stop = from + length;
            }
        }
    }
    // The last stretch is still waiting here; with no block flagged its length is 0.
    clearWaiting();
}
