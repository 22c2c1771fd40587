#include "automaton/life_grid.h"

#if __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "the generation scan reads its byte flags as little-endian words"
#endif

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "automaton/step_basics.h"

namespace {

using stepBasics::fingerprintOf;
using stepBasics::oldestAge;
using stepBasics::oldestSurvivingAge;
using stepBasics::wrap;

// Positions flagged at a time, a multiple of 16 (measured fastest); a run lies
// in one block.
constexpr int32_t runLength = LifeGrid::blockColumns;

void* obtainZeroed(size_t count, size_t size) { return std::calloc(count, size); }
void releaseBlock(void* block) { std::free(block); }

// One placement, given the array offsets of the three rows and the three columns
// around the position, already wrapped.
inline void place(int32_t* targetAges, int32_t* targetCounts, int32_t rowBelow, int32_t row, int32_t rowAbove,
                  int32_t left, int32_t x, int32_t right, int32_t age) {
    ++targetCounts[rowBelow + left];
    ++targetCounts[rowBelow + x];
    ++targetCounts[rowBelow + right];
    ++targetCounts[row + left];
    ++targetCounts[row + right];
    ++targetCounts[rowAbove + left];
    ++targetCounts[rowAbove + x];
    ++targetCounts[rowAbove + right];
    targetAges[row + x] = age;
}

// A position's state as one byte, its neighbour count plus livingState for a
// living cell, and the states in which the rule places a cell, as ranges of
// consecutive states (B3678 is 3, and 6 to 8). Counts stay at 16 or below (at
// most two placements land on one position in a generation), so the two halves
// never meet.
constexpr uint8_t livingState = 32;
constexpr uint8_t noState = 0xFF;  // the positions of a run past the row's end

struct PlacingRanges {
    uint8_t first[10];
    uint8_t span[10];  // the range's states are first to first + span
    int32_t count = 0;

    explicit PlacingRanges(const LifeRule& rule) {
        add(rule.birth, 0);
        add(rule.survival, livingState);
    }
    void add(uint32_t counts, uint8_t offset) {
        for (uint32_t neighbours = 0; neighbours <= 8; ++neighbours) {
            if ((counts >> neighbours & 1u) == 0) continue;
            const uint32_t state = offset + neighbours;
            if (count > 0 && uint32_t(first[count - 1] + span[count - 1] + 1) == state) {
                ++span[count - 1];
            } else {
                first[count] = uint8_t(state);
                span[count++] = 0;
            }
        }
    }
};

// Flags the positions of a run where the rule places a cell, from each
// position's state: its count and whether it lives. One pass over the run for
// each range of placing states, which compilers make into compares of sixteen
// states at once.
void flagByCounts(const int32_t* ages, const int32_t* counts, int32_t length, const PlacingRanges& ranges,
                  uint8_t* placing) {
    uint8_t state[runLength];
    for (int32_t x = 0; x < length; ++x) state[x] = uint8_t(counts[x]) | (ages[x] > 0 ? livingState : uint8_t(0));
    for (int32_t x = length; x < runLength; ++x) state[x] = noState;
    for (int32_t i = 0; i < ranges.count; ++i) {
        const uint8_t first = ranges.first[i], span = ranges.span[i];
        for (int32_t x = 0; x < runLength; ++x) placing[x] |= uint8_t(uint8_t(state[x] - first) <= span);
    }
}

// The living cells of one column of a 3x3 neighbourhood as three bits: the
// cell above, at and below. Tables are kept by three such columns, left to
// right (see columnsArrangement), which a run assembles cheaply.
inline uint8_t columnOf(int32_t above, int32_t at, int32_t below) {
    return uint8_t((above > 0) << 2 | (at > 0) << 1 | (below > 0));
}

// The documented arrangement (NW·256 + N·128 + NE·64 + W·32 + C·16 + E·8 + SW·4
// + S·2 + SE) of the neighbourhood whose columns, left to right, are the
// three-bit groups of columns.
uint32_t documentedArrangement(uint32_t columns) {
    uint32_t arrangement = 0;
    for (uint32_t column = 0; column < 3; ++column) {
        const uint32_t bits = columns >> (6 - 3 * column) & 7u;
        arrangement |=
            (bits >> 2 & 1u) << (8 - column) | (bits >> 1 & 1u) << (5 - column) | (bits & 1u) << (2 - column);
    }
    return arrangement;
}

// Flags the positions of a run where a living cell is next by the rule's table,
// keeping each position's columns. rows: the ages of the rows below, at and
// above the run.
void flagByTable(const int32_t* const (&rows)[3], int32_t width, int32_t runStart, int32_t length,
                 const uint8_t* nextStates, uint16_t* arrangements, uint8_t* placing) {
    const int32_t* const below = rows[0];
    const int32_t* const at = rows[1];
    const int32_t* const above = rows[2];
    uint8_t columns[runLength + 2];
    const int32_t left = runStart == 0 ? width - 1 : runStart - 1;
    const int32_t right = runStart + length == width ? 0 : runStart + length;
    columns[0] = columnOf(above[left], at[left], below[left]);
    for (int32_t x = 0; x < length; ++x)
        columns[x + 1] = columnOf(above[runStart + x], at[runStart + x], below[runStart + x]);
    columns[length + 1] = columnOf(above[right], at[right], below[right]);
    for (int32_t x = 0; x < length; ++x)
        arrangements[x] = uint16_t(columns[x] << 6 | columns[x + 1] << 3 | columns[x + 2]);
    for (int32_t x = 0; x < length; ++x) placing[x] = nextStates[arrangements[x]];
}

// Generations: a living cell that does not survive starts dying (state 2), a
// dying one moves a state on or is dead after the last, and none is born into.
void flagDyingStates(const int32_t* ages, int32_t length, int32_t states, uint8_t* placing) {
    // In 32-bit lanes and without branches, which compilers make into vector code
    // (mixing byte and word conditions kept them from it).
    for (int32_t x = 0; x < length; ++x) {
        const int32_t age = ages[x];
        const int32_t placed = placing[x];
        const int32_t nextDying = 2 - age;  // the state after a dying cell's 1 - age
        const int32_t dying = nextDying < states ? nextDying : 0;
        const int32_t living = placed == 0 ? 2 : placed;
        placing[x] = uint8_t(age < 0 ? dying : age > 0 ? living : placed);
    }
}

// How many blocks a reach of cells may cross; a short last block adds one
// when the reach can pass over it whole.
int32_t blocksWithin(int32_t reach, int32_t blockSize, int32_t gridSize) {
    const int32_t lastSize = gridSize % blockSize;
    return (reach + blockSize - 1) / blockSize + (lastSize != 0 && lastSize < reach ? 1 : 0);
}

}  // namespace

GridMemoryCalls gridMemoryCalls = {obtainZeroed, releaseBlock};

LifeGrid::~LifeGrid() { release(); }

bool LifeGrid::allocate(int32_t columns, int32_t rows) {
    release();
    columns_ = columns;
    rows_ = rows;
    for (int32_t** array : {&neighbourCounts_, &ages_, &nextAges_, &nextNeighbourCounts_}) {
        *array = static_cast<int32_t*>(gridMemoryCalls.obtain(size_t(cellCount()), sizeof(int32_t)));
        if (*array == nullptr) {
            release();
            return false;
        }
    }
    if (!tiles_.allocate(columns, rows)) {
        release();
        return false;
    }
    blocksPerRow_ = (columns + blockColumns - 1) / blockColumns;
    const size_t blockCount = size_t(blocksPerRow_) * size_t((rows + blockRows - 1) / blockRows);
    for (std::vector<uint8_t>* blocks : {&holding_, &nextHolding_, &visited_}) blocks->assign(blockCount, 0);
    countsHeld_ = true;
    tilesHeld_ = false;
    return true;
}

void LifeGrid::release() {
    for (int32_t** array : {&neighbourCounts_, &ages_, &nextAges_, &nextNeighbourCounts_}) {
        if (*array != nullptr) gridMemoryCalls.release(*array);
        *array = nullptr;
    }
    rangeCounter_.release();
    tiles_.release();
    for (std::vector<uint8_t>* blocks : {&holding_, &nextHolding_, &visited_}) *blocks = {};
    placedCount_ = 0;
}

void LifeGrid::holdCounts() const {
    if (countsHeld_ || ages_ == nullptr) return;
    tiles_.writeCounts(neighbourCounts_);
    countsHeld_ = true;
}

void LifeGrid::editCounts() {
    holdCounts();
    tilesHeld_ = false;
}

int32_t LifeGrid::nextCellInRow(int32_t y, int32_t x) const {
    if (tilesHeld_) return tiles_.nextCellInRow(y, x);
    const int32_t* const row = ages_ + y * columns_;
    while (x < columns_ && row[x] == 0) ++x;
    return x;
}

std::vector<uint8_t> LifeGrid::heldRows() const {
    std::vector<uint8_t> rows(size_t(rows_), 0);
    for (int32_t y = 0; y < rows_; ++y) {
        const uint8_t* const blocks = holding_.data() + y / blockRows * blocksPerRow_;
        rows[size_t(y)] = std::any_of(blocks, blocks + blocksPerRow_, [](uint8_t held) { return held != 0; });
    }
    return rows;
}

void LifeGrid::placeInto(int32_t* targetAges, int32_t* targetCounts, uint8_t* targetHolding, int32_t x, int32_t y,
                         int32_t age) {
    place(targetAges, targetCounts, wrap(y - 1, rows_) * columns_, y * columns_, wrap(y + 1, rows_) * columns_,
          wrap(x - 1, columns_), x, wrap(x + 1, columns_), age);
    markPlacement(targetHolding, x, y);
    ++placedCount_;
}

// Kept out of the scan: inlined there, it made a busy grid's step run some 3 %
// more instructions.
[[gnu::noinline]] void LifeGrid::markBlocks(uint8_t* holding, int32_t y, const int32_t (&columns)[3]) const {
    for (const int32_t row : {wrap(y - 1, rows_), y, wrap(y + 1, rows_)}) {
        uint8_t* const blocks = holding + row / blockRows * blocksPerRow_;
        for (const int32_t column : columns) blocks[column] = 1;
    }
}

void LifeGrid::markPlacement(uint8_t* holding, int32_t x, int32_t y) const {
    const int32_t columns[3] = {wrap(x - 1, columns_) / blockColumns, x / blockColumns,
                                wrap(x + 1, columns_) / blockColumns};
    markBlocks(holding, y, columns);
}

bool LifeGrid::placeCell(int32_t x, int32_t y, int32_t age) {
    if (ages_ == nullptr || ageAt(x, y) != 0) return false;
    editCounts();
    placeInto(ages_, neighbourCounts_, holding_.data(), x, y, age);
    return true;
}

bool LifeGrid::placeDyingCell(int32_t x, int32_t y, int32_t state) {
    if (ages_ == nullptr || ageAt(x, y) != 0 || state < 2) return false;
    editCounts();
    ages_[y * columns_ + x] = 1 - state;
    markPlacement(holding_.data(), x, y);
    return true;
}

void LifeGrid::sprinkleSoup(RandomNumbers& random) {
    placedCount_ = 0;
    if (ages_ == nullptr) return;
    const int32_t count = cellCount();
    const int32_t attempts = count / 2 + random.next() % (count - count / 2);
    for (int32_t attempt = 0; attempt < attempts; ++attempt) {
        const int32_t x = random.next() % columns_;
        const int32_t y = random.next() % rows_;
        placeCell(x, y);
    }
}

void LifeGrid::clear() {
    placedCount_ = 0;
    if (ages_ == nullptr) return;
    const size_t bytes = size_t(cellCount()) * sizeof(int32_t);
    std::memset(ages_, 0, bytes);
    std::memset(neighbourCounts_, 0, bytes);
    std::fill(holding_.begin(), holding_.end(), 0);
    countsHeld_ = true;
    tilesHeld_ = false;
}

void LifeGrid::step(const LifeRule& rule, bool bursting, RandomNumbers& random) {
    if (ages_ == nullptr) return;
    if (BitTiles::steps(rule) && (tilesHeld_ || tiles_.load(ages_, neighbourCounts_, heldRows().data()))) {
        const BitTiles::Outcome outcome = tiles_.step(rule, bursting, random, ages_);
        placedCount_ = outcome.placed;
        fingerprint_ = outcome.fingerprint;
        tilesHeld_ = true;
        countsHeld_ = false;
        std::fill(holding_.begin(), holding_.end(), 1);  // the tiles do not say where they left cells
        return;
    }
    stepByScan(rule, bursting, random);
}

void LifeGrid::stepByScan(const LifeRule& rule, bool bursting, RandomNumbers& random) {
    holdCounts();
    tilesHeld_ = false;
    if (!skipsBlocks_) std::fill(holding_.begin(), holding_.end(), 1);
    chooseBlocks(rule);
    scanGeneration(rule, bursting, random);
    // The generation built becomes the current one; the arrays trade places
    // rather than being copied, and the old one is cleared where it held anything.
    std::swap(ages_, nextAges_);
    std::swap(neighbourCounts_, nextNeighbourCounts_);
    clearHeldBlocks(nextAges_, nextNeighbourCounts_, holding_.data());
    std::swap(holding_, nextHolding_);
    std::fill(nextHolding_.begin(), nextHolding_.end(), 0);
}

// No rule gives birth where nothing lives within its reach, so a block with
// nothing near holds nothing next. Every living cell has placed counts on the
// positions around it, so their blocks hold something already: only a range
// rule reaches further, by its range less that one.
void LifeGrid::chooseBlocks(const LifeRule& rule) {
    const int32_t reach = rule.notation == RuleNotation::range ? rule.range.range - 1 : 0;
    const int32_t blockRowCount = int32_t(holding_.size()) / blocksPerRow_;
    // Half the blocks each way round reach all of them.
    const int32_t across = std::min(blocksWithin(reach, blockColumns, columns_), blocksPerRow_ / 2);
    const int32_t up = std::min(blocksWithin(reach, blockRows, rows_), blockRowCount / 2);
    std::fill(visited_.begin(), visited_.end(), 0);
    for (int32_t blockRow = 0; blockRow < blockRowCount; ++blockRow)
        for (int32_t column = 0; column < blocksPerRow_; ++column) {
            if (holding_[size_t(blockRow * blocksPerRow_ + column)] == 0) continue;
            for (int32_t dy = -up; dy <= up; ++dy) {
                uint8_t* const blocks = visited_.data() + wrap(blockRow + dy, blockRowCount) * blocksPerRow_;
                for (int32_t dx = -across; dx <= across; ++dx) blocks[wrap(column + dx, blocksPerRow_)] = 1;
            }
        }
}

// Stretches of neighbouring blocks, row by row; those that meet in memory are
// cleared together, so that a busy grid is cleared in one go.
void LifeGrid::clearHeldBlocks(int32_t* ages, int32_t* counts, const uint8_t* holding) const {
    size_t start = 0, stop = 0;  // the positions waiting to be cleared
    const auto clearWaiting = [&] {
        std::memset(ages + start, 0, (stop - start) * sizeof(int32_t));
        std::memset(counts + start, 0, (stop - start) * sizeof(int32_t));
    };
    const int32_t blockRowCount = int32_t(holding_.size()) / blocksPerRow_;
    for (int32_t blockRow = 0; blockRow < blockRowCount; ++blockRow) {
        const uint8_t* const blocks = holding + blockRow * blocksPerRow_;
        const int32_t lastRow = std::min((blockRow + 1) * blockRows, rows_);
        for (int32_t first = 0, end = 0; first < blocksPerRow_; first = end) {
            end = first + 1;
            while (end < blocksPerRow_ && blocks[end] == blocks[first]) ++end;
            if (blocks[first] == 0) continue;
            const int32_t x = first * blockColumns;
            const size_t length = size_t(std::min(end * blockColumns, columns_) - x);
            for (int32_t y = blockRow * blockRows; y < lastRow; ++y) {
                const size_t from = size_t(y) * size_t(columns_) + size_t(x);
                if (from != stop) {
                    clearWaiting();
                    start = from;
                }
                stop = from + length;
            }
        }
    }
    clearWaiting();
}

// Rows bottom to top, each left to right: children of old cells are placed as
// their parent is met, so what a later position finds in the next generation
// depends on this order.
//
// Only about one position in ten places anything, scattered, so a branch on each
// position mispredicts often. Instead each run of positions is first flagged
// without branches with the state it holds next (1 for a living cell, 2 or more
// for a dying one), and the flags are then read eight at a time, so that empty
// stretches cost one test and only flagged positions are visited.
void LifeGrid::scanGeneration(const LifeRule& rule, bool bursting, RandomNumbers& random) {
    // Locals, so that stores into the arrays cannot make the compiler reload them.
    const int32_t width = columns_;
    const int32_t height = rows_;
    const int32_t* const currentAges = ages_;
    const int32_t* const currentCounts = neighbourCounts_;
    int32_t* const targetAges = nextAges_;
    int32_t* const targetCounts = nextNeighbourCounts_;
    const bool byCounts = countsMooreNeighbours(rule);
    const bool byRange = rule.notation == RuleNotation::range;
    const PlacingRanges placingRanges(byCounts ? rule : LifeRule{0, 0});
    if (!byCounts && !byRange) buildNextStates(rule);
    if (byRange && !rangeCounter_.count(rule.range, currentAges, width, height)) {
        placedCount_ = 0;
        fingerprint_ = 0;
        return;
    }
    const uint8_t* const nextStates = nextStates_;
    const uint32_t neighbours = neighbourBits(rule.neighbourhood);
    // Without bursting, a cell past this age is one at oldestAge, which keeps its age.
    const int32_t burstAge = bursting ? oldestSurvivingAge : oldestAge - 1;
    placedCount_ = 0;
    int32_t placed = 0;
    uint64_t print = 0;
    for (int32_t y = 0; y < height; ++y) {
        const int32_t row = y * width;
        const int32_t rowBelow = wrap(y - 1, height) * width;
        const int32_t rowAbove = wrap(y + 1, height) * width;
        const uint8_t* const visitedRuns = visited_.data() + y / blockRows * blocksPerRow_;
        for (int32_t runStart = 0; runStart < width; runStart += runLength) {
            if (visitedRuns[runStart / runLength] == 0) continue;
            const int32_t length = runStart + runLength < width ? runLength : width - runStart;
            uint8_t placing[runLength] = {};
            uint16_t arrangements[runLength];  // by table only
            if (byCounts) {
                flagByCounts(currentAges + row + runStart, currentCounts + row + runStart, length, placingRanges,
                             placing);
            } else if (byRange) {
                flagByRange(rule.range, rangeCounter_.counts() + row + runStart, currentAges + row + runStart, length,
                            placing);
            } else {
                const int32_t* const rows[3] = {currentAges + rowBelow, currentAges + row, currentAges + rowAbove};
                flagByTable(rows, width, runStart, length, nextStates, arrangements, placing);
            }
            if (rule.states > 2) flagDyingStates(currentAges + row + runStart, length, rule.states, placing);
            uint64_t anyFlags = 0;
            for (int32_t group = 0; group < runLength; group += 8) {
                uint64_t flags;
                std::memcpy(&flags, placing + group, sizeof flags);
                anyFlags |= flags;
                if (flags != 0) print += fingerprintOf(flags, row + runStart + group);
                while (flags != 0) {
                    const int32_t shift = __builtin_ctzll(flags) & ~7;  // lowest address first
                    const uint32_t state = uint32_t(flags >> shift) & 0xFF;
                    flags &= ~(uint64_t(0xFF) << shift);
                    const int32_t x = runStart + group + (shift >> 3);
                    if (state > 1) {
                        // A child may have landed there already; it lives on.
                        if (targetAges[row + x] == 0) targetAges[row + x] = 1 - int32_t(state);
                        continue;
                    }
                    // A dying cell left from a Generations rule is a dead one to a two-state rule.
                    const int32_t age = currentAges[row + x] > 0 ? currentAges[row + x] : 0;
                    if (age > burstAge && bursting) {
                        const int32_t count =
                            byCounts || byRange
                                ? currentCounts[row + x]
                                : __builtin_popcount(documentedArrangement(arrangements[x - runStart]) & neighbours);
                        placeChildren(x, y, count, random);
                        continue;
                    }
                    const int32_t nextAge = age > burstAge ? age : age + 1;
                    const int32_t left = x == 0 ? width - 1 : x - 1;
                    const int32_t right = x == width - 1 ? 0 : x + 1;
                    place(targetAges, targetCounts, rowBelow, row, rowAbove, left, x, right, nextAge);
                    ++placed;
                }
            }
            if (anyFlags == 0) continue;
            // The counts of a placement at either end reach the next run.
            const int32_t run = runStart / runLength;
            const int32_t touched[3] = {placing[0] != 0 ? wrap(run - 1, blocksPerRow_) : run, run,
                                        placing[length - 1] != 0 ? wrap(run + 1, blocksPerRow_) : run};
            markBlocks(nextHolding_.data(), y, touched);
        }
    }
    placedCount_ += placed;  // the children's placements are counted in placeInto
    fingerprint_ = print;
}

void LifeGrid::buildNextStates(const LifeRule& rule) {
    if (nextStatesBuilt_ && rule == nextStatesRule_) return;
    for (uint32_t columns = 0; columns < 512; ++columns)
        nextStates_[columns] = livesNext(rule, documentedArrangement(columns)) ? 1 : 0;
    nextStatesRule_ = rule;
    nextStatesBuilt_ = true;
}

void LifeGrid::placeChildren(int32_t x, int32_t y, int32_t count, RandomNumbers& random) {
    for (int32_t child = 0; child < count; ++child) {
        const int32_t childX = wrap(x + random.next() % 6 - 3, columns_);
        const int32_t childY = wrap(y + random.next() % 6 - 3, rows_);
        if (nextAges_[childY * columns_ + childX] == 0)
            placeInto(nextAges_, nextNeighbourCounts_, nextHolding_.data(), childX, childY, 1);
    }
}
