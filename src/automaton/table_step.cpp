#include "automaton/table_step.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>

#include "automaton/step_basics.h"

namespace {

using stepBasics::burstAgeFor;
using stepBasics::childSpot;
using stepBasics::fingerprintOf;
using stepBasics::wrap;

constexpr int32_t blockColumns = CellArrays::blockColumns, blockRows = CellArrays::blockRows;
constexpr uint64_t lowBytes = 0x0101010101010101;

// What a state is: looksUp where the neighbours decide its next state, movesOn
// where it has one other next state whatever they hold (else it stays), and
// whatever the rule isLiving (state 1) and isCell (any but 0).
constexpr uint8_t looksUp = 1, movesOn = 2, isLiving = 4, isCell = 8;

constexpr uint8_t cellKind(int32_t state) { return uint8_t((state == 1 ? isLiving : 0) | (state != 0 ? isCell : 0)); }

template <class Visit>
void forEachBit(uint64_t bits, Visit visit) {
    while (bits != 0) {
        visit(__builtin_ctzll(bits));
        bits &= bits - 1;
    }
}

uint64_t bitOf(int32_t x) { return uint64_t(1) << (x & 63); }

// A bit for each byte of the word that holds 1 in its lowest bit alone.
uint64_t bitsOfLowBytes(uint64_t bytes) { return bytes * 0x0102040810204080 >> 56; }

// A bit for each byte of the word that is not 0.
uint64_t nonzeroBytes(uint64_t word) {
    word |= word >> 4;
    word |= word >> 2;
    word |= word >> 1;
    return bitsOfLowBytes(word & lowBytes);
}

// A group of eight positions' share of the fingerprint; an empty group has none.
uint64_t shareOf(uint64_t group, int32_t position) { return group != 0 ? fingerprintOf(group, position) : 0; }

// The age that a position takes with a state that it did not hold, by state.
constexpr std::array<int32_t, mostRuleStates> agesOfNew() {
    std::array<int32_t, mostRuleStates> ages = {};
    for (int32_t state = 1; state < mostRuleStates; ++state) ages[size_t(state)] = state == 1 ? 1 : 1 - state;
    return ages;
}
constexpr std::array<int32_t, mostRuleStates> ageOfNew = agesOfNew();

// The next state of the position at, from its input cells: at the offsets
// given in turn, the last of them, the position itself, in offsets[8].
uint32_t nextState(const TableStep::Lookup& lookup, const uint8_t* at) {
    const int32_t* const offsets = lookup.offsets;
    // Jumping into the reads by the count, which the rule fixes: a loop of
    // as many turns cost each lookup a third more.
    if (lookup.flat != nullptr) {
        uint32_t index = 0;
        const int32_t bits = lookup.bits;
        switch (lookup.count) {
            case 9:
                index = at[offsets[0]];
                [[fallthrough]];
            case 8:
                index = index << bits | at[offsets[1]];
                [[fallthrough]];
            case 7:
                index = index << bits | at[offsets[2]];
                [[fallthrough]];
            case 6:
                index = index << bits | at[offsets[3]];
                [[fallthrough]];
            case 5:
                index = index << bits | at[offsets[4]];
                [[fallthrough]];
            case 4:
                index = index << bits | at[offsets[5]];
                [[fallthrough]];
            case 3:
                index = index << bits | at[offsets[6]];
                [[fallthrough]];
            default:
                index = index << bits | at[offsets[7]];
                index = index << bits | at[offsets[8]];
        }
        return lookup.flat[index];
    }
    const uint32_t* const entries = lookup.entries;
    uint32_t node = lookup.root;
    switch (lookup.count) {
        case 9:
            node = entries[node + at[offsets[0]]];
            [[fallthrough]];
        case 8:
            node = entries[node + at[offsets[1]]];
            [[fallthrough]];
        case 7:
            node = entries[node + at[offsets[2]]];
            [[fallthrough]];
        case 6:
            node = entries[node + at[offsets[3]]];
            [[fallthrough]];
        case 5:
            node = entries[node + at[offsets[4]]];
            [[fallthrough]];
        case 4:
            node = entries[node + at[offsets[5]]];
            [[fallthrough]];
        case 3:
            node = entries[node + at[offsets[6]]];
            [[fallthrough]];
        default:
            node = entries[node + at[offsets[7]]];
            node = entries[node + at[offsets[8]]];
    }
    return node;
}

// The next state of the position at in a Moore neighbourhood, by the flat
// table: its input cells in the tree's order (north-west, north-east,
// south-west, south-east, north, west, east, south, the position) at offsets
// that the code holds, where the offsets kept would be read from memory, and
// of the bits given (one or two, as nine inputs fit the table).
template <int32_t bits>
uint32_t nextMooreState(const uint8_t* flat, const uint8_t* at, intptr_t north) {
    uint32_t index = at[north - 1];
    index = index << bits | at[north + 1];
    index = index << bits | at[-north - 1];
    index = index << bits | at[-north + 1];
    index = index << bits | at[north];
    index = index << bits | at[-1];
    index = index << bits | at[1];
    index = index << bits | at[-north];
    index = index << bits | at[0];
    return flat[index];
}

// The next states of the positions given into next, from the states here by
// nextOf(position's state). Those that change.
template <class NextOf>
uint64_t lookUpBits(const uint8_t* here, uint8_t* next, uint64_t lookups, NextOf nextOf) {
    uint64_t changed = 0;
    // A loop of its own rather than forEachBit: compilers left the lookup's lambda a call.
    for (uint64_t bits = lookups; bits != 0; bits &= bits - 1) {
        const int32_t bit = __builtin_ctzll(bits);
        const uint32_t state = nextOf(here + bit);
        next[bit] = uint8_t(state);
        changed |= uint64_t(state != here[bit]) << bit;
    }
    return changed;
}

}  // namespace

bool TableStep::allocate(int32_t columns, int32_t rows) {
    release();
    columns_ = columns;
    rows_ = rows;
    stride_ = columns + 2;
    wordsPerRow_ = (columns + 63) / 64;
    words_ = wordsPerRow_ * rows;
    summaryPerRow_ = (wordsPerRow_ + 63) / 64;
    blocksPerRow_ = (columns + blockColumns - 1) / blockColumns;
    const size_t blocks = size_t(blocksPerRow_) * size_t((rows + blockRows - 1) / blockRows);
    const size_t words = size_t(words_), summary = size_t(summaryPerRow_) * size_t(rows);
    // A word's positions are read at once, up to 63 beyond the last.
    const size_t plane = size_t(stride_) * size_t(rows + 2) + 64;
    if (states_.obtain(plane) && nextStates_.obtain(plane) && changed_.obtain(words) && spread_.obtain(words) &&
        living_.obtain(words) && lookups_.obtain(words) && moving_.obtain(words) && children_.obtain(words) &&
        bursting_.obtain(words) && spreadWords_.obtain(summary) && livingWords_.obtain(summary) &&
        blockCells_.obtain(blocks))
        return true;
    release();
    return false;
}

void TableStep::release() {
    for (GridArray<uint64_t>* bits :
         {&changed_, &spread_, &living_, &lookups_, &moving_, &children_, &bursting_, &spreadWords_, &livingWords_})
        bits->release();
    states_.release();
    nextStates_.release();
    blockCells_.release();
    changedWords_.clear();
    rule_ = nullptr;
}

uint64_t TableStep::validBits(int32_t word) const {
    const int32_t used = std::min(64, columns_ - 64 * word);
    return used == 64 ? ~uint64_t(0) : (uint64_t(1) << used) - 1;
}

bool TableStep::load(const CellArrays& cells) {
    std::memset(states_, 0, size_t(stride_) * size_t(rows_ + 2));
    for (uint64_t* bits : {changed_.get(), living_.get()}) std::memset(bits, 0, sizeof(uint64_t) * size_t(words_));
    std::memset(livingWords_, 0, sizeof(uint64_t) * size_t(summaryPerRow_) * size_t(rows_));
    std::memset(blockCells_, 0, sizeof(int32_t) * size_t(blocksPerRow_) * size_t(cells.blockRowCount()));
    changedWords_.clear();
    livingCount_ = 0;
    for (int32_t state = 0; state < mostRuleStates; ++state) {
        kindOf_[size_t(state)] = cellKind(state);
        nextOf_[state] = uint8_t(state);
    }
    const uint8_t* const written = cells.written();
    for (int32_t block = 0; block < blocksPerRow_ * cells.blockRowCount(); ++block) {
        if (written[block] == 0) continue;
        forEachPositionOf(block, [&](int32_t x, int32_t y) {
            const int32_t state = stepBasics::stateOfAge(cells.ageAt(x, y));
            if (state != 0) setState(x, y, uint32_t(std::min(state, mostRuleStates - 1)));
        });
    }
    std::memcpy(nextStates_, states_, size_t(stride_) * size_t(rows_ + 2));
    print_ = 0;
    if (keepsFingerprint_)
        for (int32_t y = 0; y < rows_; ++y)
            for (int32_t x = 0; x < columns_; x += 8) print_ += printOfGroup(x, y);
    rule_ = nullptr;
    stepped_ = false;
    return true;
}

// How the rule moves each state on, and the colony looked at afresh: every
// cell counts as changed. A cell in a state beyond the rule's is dead to it.
void TableStep::attach(int32_t* ages, const CompiledRule* rule) {
    rule_ = rule;
    lookup_ = {rule->flatTable(),
               rule->stateBits(),
               rule->entries(),
               rule->root(),
               rule->inputCount(),
               {},
               rule->flatTable() != nullptr && rule->neighbourhood() == Neighbourhood::moore};
    for (int32_t input = 0; input < rule->inputCount(); ++input) {
        const InputCell cell = rule->inputs()[input];
        lookup_.offsets[CompiledRule::mostInputs - rule->inputCount() + input] = cell.dy * stride_ + cell.dx;
    }
    for (int32_t state = 0; state < mostRuleStates; ++state) {
        const int32_t next = state < rule->states() ? rule->settledNext(state) : state;
        nextOf_[state] = uint8_t(next < 0 ? state : next);
        kindOf_[size_t(state)] = uint8_t((next < 0 ? looksUp : next != state ? movesOn : 0) | cellKind(state));
    }
    for (const ChangedWord& changed : changedWords_) changed_[changed.y * wordsPerRow_ + changed.column] = 0;
    changedWords_.clear();
    for (int32_t word = 0; word < words_; ++word) {
        lookups_[word] = (kindOf_[0] & looksUp) != 0 ? validBits(word % wordsPerRow_) : 0;
        moving_[word] = 0;  // no rule gives an empty position a state whatever its neighbours
    }
    for (int32_t block = 0; block < blocksPerRow_ * ((rows_ + blockRows - 1) / blockRows); ++block) {
        if (blockCells_[block] == 0) continue;
        forEachPositionOf(block, [&](int32_t x, int32_t y) {
            const uint32_t state = states_[planeIndex(x, y)];
            if (state >= uint32_t(rule->states()))
                replaceState(ages, x, y, 0, 0);
            else if (state != 0)
                setState(x, y, state);  // the same state, of its kind under this rule
        });
    }
}

template <class Visit>
void TableStep::forEachPositionOf(int32_t block, Visit visit) const {
    const int32_t left = block % blocksPerRow_ * blockColumns, bottom = block / blocksPerRow_ * blockRows;
    for (int32_t y = bottom; y < std::min(bottom + blockRows, rows_); ++y)
        for (int32_t x = left; x < std::min(left + blockColumns, columns_); ++x) visit(x, y);
}

void TableStep::markChanged(int32_t x, int32_t y, uint64_t bits) {
    uint64_t& word = changed_[wordOf(x, y)];
    if (word == 0) changedWords_.push_back({y, x / 64});
    word |= bits;
}

void TableStep::markWord(uint64_t* summary, int32_t y, int32_t column, bool on) {
    uint64_t& bits = summary[y * summaryPerRow_ + column / 64];
    bits = on ? bits | bitOf(column) : bits & ~bitOf(column);
}

// Every position beside a change, its own included, is to be looked at.
void TableStep::spreadChanges() {
    for (const ChangedWord& changed : changedWords_) {
        const int32_t column = changed.column, first = 64 * column, last = std::min(first + 63, columns_ - 1);
        uint64_t& bits = changed_[changed.y * wordsPerRow_ + column];
        const int32_t around[3] = {changed.y == 0 ? rows_ - 1 : changed.y - 1, changed.y,
                                   changed.y + 1 == rows_ ? 0 : changed.y + 1};
        spreadInto(around, column, (bits | bits << 1 | bits >> 1) & validBits(column));
        // The positions beyond the word's ends, on the far side at the row's ends.
        if ((bits & 1) != 0) {
            const int32_t left = first == 0 ? columns_ - 1 : first - 1;
            spreadInto(around, left / 64, bitOf(left));
        }
        if ((bits >> (last - first) & 1) != 0) {
            const int32_t right = last + 1 == columns_ ? 0 : last + 1;
            spreadInto(around, right / 64, bitOf(right));
        }
        bits = 0;
    }
    changedWords_.clear();
}

void TableStep::spreadInto(const int32_t (&rows)[3], int32_t column, uint64_t bits) {
    for (const int32_t y : rows) {
        spread_[y * wordsPerRow_ + column] |= bits;
        spreadWords_[y * summaryPerRow_ + column / 64] |= bitOf(column);
    }
}

StepOutcome TableStep::step(CellArrays& cells, const LifeRule& rule, bool bursting, RandomNumbers& random) {
    int32_t* const ages = cells.ages();
    if (rule.compiled != rule_) attach(ages, rule.compiled);
    lookedUp_ = 0;
    doubled_.clear();
    spreadChanges();
    scanRows(ages, bursting);
    // The lookups made the fingerprint the next generation's; the changes
    // wait until they are all made, as the positions after them read the
    // states before.
    const uint64_t print = print_;
    applyWords(ages, changedWords_.size());
    int32_t placed = livingCount_;
    if (!bursts_.empty()) placed += burst(ages, random);
    stepped_ = true;
    return {placed, print};
}

// Rows bottom to top, each left to right, as the step by positions goes: the
// cells that burst are met in its order. Only words beside a change or with
// a cell in state 1 are visited.
void TableStep::scanRows(int32_t* ages, bool bursting) {
    for (int32_t y = 0; y < rows_; ++y)
        for (int32_t part = 0; part < summaryPerRow_; ++part) {
            uint64_t& spreadWords = spreadWords_[y * summaryPerRow_ + part];
            const uint64_t visited = spreadWords | livingWords_[y * summaryPerRow_ + part];
            spreadWords = 0;
            forEachBit(visited, [&](int32_t bit) { scanWord(ages, y, 64 * part + bit, bursting); });
        }
}

void TableStep::scanWord(int32_t* ages, int32_t y, int32_t column, bool bursting) {
    const int32_t word = y * wordsPerRow_ + column;
    const uint64_t spread = spread_[word];
    uint64_t changed = 0;
    if (spread != 0) {
        spread_[word] = 0;
        ++lookedUp_;
        changed = lookUpWord(y, column, spread & lookups_[word], spread & moving_[word]);
        if (changed != 0) markChanged(64 * column, y, changed);
    }
    const uint64_t living = living_[word] & ~changed;
    if (living != 0) ageWord(ages, y, column, living, bursting);
}

// The next states of the word's positions given, into the plane of next
// states, where those of the moving ones are already: the states wait, as the
// positions after them still read these, and the fingerprint is made the next
// generation's. The positions that change.
uint64_t TableStep::lookUpWord(int32_t y, int32_t column, uint64_t lookups, uint64_t moving) {
    const Lookup lookup = lookup_;
    const int32_t first = 64 * column;
    const uint8_t* const here = states_ + planeIndex(first, y);
    uint8_t* const next = nextStates_ + planeIndex(first, y);
    uint64_t changed = moving;  // a moving state always changes
    const intptr_t north = stride_;
    const uint8_t* const flat = lookup.flat;
    if (lookup.mooreFlat && lookup.bits == 2) {
        changed |=
            lookUpBits(here, next, lookups, [&](const uint8_t* at) { return nextMooreState<2>(flat, at, north); });
    } else if (lookup.mooreFlat) {
        changed |=
            lookUpBits(here, next, lookups, [&](const uint8_t* at) { return nextMooreState<1>(flat, at, north); });
    } else {
        changed |= lookUpBits(here, next, lookups, [lookup](const uint8_t* at) { return nextState(lookup, at); });
    }
    if (keepsFingerprint_) addToPrint(first, y, changed);
    return changed;
}

// What the changes of the word's positions given, from the states to the next states, make of the fingerprint.
void TableStep::addToPrint(int32_t first, int32_t y, uint64_t changed) {
    for (uint64_t groups = nonzeroBytes(changed); groups != 0; groups &= groups - 1) {
        const int32_t x = first + 8 * __builtin_ctzll(groups);
        print_ +=
            shareOf(groupAt(nextStates_, x, y), y * columns_ + x) - shareOf(groupAt(states_, x, y), y * columns_ + x);
    }
}

// State 1 kept: the cell ages, or, past the age of bursting, bursts.
void TableStep::ageWord(int32_t* ages, int32_t y, int32_t column, uint64_t living, bool bursting) {
    const int32_t burstAge = burstAgeFor(bursting);
    forEachBit(living, [&](int32_t bit) {
        const int32_t x = 64 * column + bit;
        int32_t& age = ages[y * columns_ + x];
        if (age > burstAge && bursting) {
            bursts_.push_back({x, y, livingNeighbours(x, y)});
            bursting_[wordOf(x, y)] |= bitOf(x);
            return;
        }
        age = age > burstAge ? age : age + 1;
    });
}

int32_t TableStep::livingNeighbours(int32_t x, int32_t y) const {
    const uint8_t* const at = states_ + planeIndex(x, y);
    int32_t living = 0;
    for (int32_t input = CompiledRule::mostInputs - lookup_.count; input + 1 < CompiledRule::mostInputs; ++input)
        living += at[lookup_.offsets[input]] == 1;
    return living;
}

void TableStep::applyWords(int32_t* ages, size_t count) {
    for (size_t index = 0; index < count; ++index) {
        const ChangedWord changed = changedWords_[index];
        apply(changed.y, changed.column, changed_[changed.y * wordsPerRow_ + changed.column], ages);
    }
}

// The next states of the word's positions given into the plane, their kinds
// into the bitmaps and counts and, unless ages is null, their ages into it.
// A state that moves on whatever the neighbours has its next one in the plane
// of next states at once, for the next generation's lookups to find.
void TableStep::apply(int32_t y, int32_t column, uint64_t bits, int32_t* ages) {
    const int32_t first = 64 * column;
    uint8_t* const at = states_ + planeIndex(first, y);
    uint8_t* const next = nextStates_ + planeIndex(first, y);
    int32_t* const wordAges = ages != nullptr ? ages + y * columns_ + first : nullptr;
    uint64_t living = 0, looked = 0, moved = 0;
    int32_t cellChange = 0;
    forEachBit(bits, [&](int32_t bit) {
        const uint32_t state = next[bit], kind = kindOf_[state];
        cellChange += int32_t(kind / isCell) - int32_t(kindOf_[at[bit]] / isCell);
        at[bit] = uint8_t(state);
        next[bit] = nextOf_[state];
        living |= uint64_t(kind / isLiving & 1) << bit;
        looked |= uint64_t(kind & looksUp) << bit;
        moved |= uint64_t(kind / movesOn & 1) << bit;
        if (wordAges != nullptr) wordAges[bit] = ageOfNew[state];
    });
    if (column == 0 || column == wordsPerRow_ - 1 || y == 0 || y == rows_ - 1)
        forEachBit(bits, [&](int32_t bit) { copyToEdges(first + bit, y, at[bit]); });
    const int32_t word = y * wordsPerRow_ + column;
    livingCount_ += __builtin_popcountll(living) - __builtin_popcountll(living_[word] & bits);
    living_[word] = (living_[word] & ~bits) | living;
    lookups_[word] = (lookups_[word] & ~bits) | looked;
    moving_[word] = (moving_[word] & ~bits) | moved;
    markWord(livingWords_, y, column, living_[word] != 0);
    blockCells_[y / blockRows * blocksPerRow_ + first / blockColumns] += cellChange;
}

// Positions of the first and last rows and columns have copies beyond the far edges.
void TableStep::copyToEdges(int32_t x, int32_t y, uint8_t state) {
    const int32_t copyX = x == 0 ? columns_ : x == columns_ - 1 ? -1 : x;
    const int32_t copyY = y == 0 ? rows_ : y == rows_ - 1 ? -1 : y;
    for (const int32_t at : {planeIndex(copyX, y), planeIndex(x, copyY), planeIndex(copyX, copyY)}) states_[at] = state;
}

// The cells that burst, in the scan's order, each leaving its place empty
// unless a child lands there. How many more cells the children placed than
// the bursting cells took away.
int32_t TableStep::burst(int32_t* ages, RandomNumbers& random) {
    int32_t placed = -int32_t(bursts_.size());
    for (const Burst& cell : bursts_) {
        const int32_t order = cell.y * columns_ + cell.x;
        for (int32_t child = 0; child < cell.children; ++child) {
            const auto [x, y] = childSpot(cell.x, cell.y, columns_, rows_, random);
            placed += placeChild(ages, x, y, y * columns_ + x < order);
        }
        if ((children_[wordOf(cell.x, cell.y)] & bitOf(cell.x)) != 0)
            ages[order] = 1;
        else
            replaceState(ages, cell.x, cell.y, 0, 0);
    }
    for (const Burst& cell : bursts_) bursting_[wordOf(cell.x, cell.y)] = 0;
    for (const int32_t word : childWords_) children_[word] = 0;
    bursts_.clear();
    childWords_.clear();
    return placed;
}

// A child lands where the generation leaves nothing: behind the cell that
// bursts, where the scan has been, the position holds what it left; ahead,
// only an earlier child is there yet, and the scan may still place a cell
// there after the child (counted twice) or burst one.
bool TableStep::placeChild(int32_t* ages, int32_t x, int32_t y, bool behind) {
    if (behind) {
        if (states_[planeIndex(x, y)] != 0) return false;
        replaceState(ages, x, y, 1, 1);
        return true;
    }
    const int32_t word = wordOf(x, y);
    if ((children_[word] & bitOf(x)) != 0) return false;
    if (children_[word] == 0) childWords_.push_back(word);
    children_[word] |= bitOf(x);
    if ((bursting_[word] & bitOf(x)) != 0) return true;
    if (states_[planeIndex(x, y)] == 1)
        doubled_.push_back(y * columns_ + x);
    else
        replaceState(ages, x, y, 1, 1);
    return true;
}

void TableStep::setState(int32_t x, int32_t y, uint32_t state) {
    nextStates_[planeIndex(x, y)] = uint8_t(state);
    apply(y, x / 64, bitOf(x), nullptr);
    markChanged(x, y, bitOf(x));
}

// A state other than the one that the lookups left, with its age: the fingerprint follows.
void TableStep::replaceState(int32_t* ages, int32_t x, int32_t y, uint32_t state, int32_t age) {
    const uint64_t before = printOfGroup(x, y);
    setState(x, y, state);
    print_ += printOfGroup(x, y) - before;
    ages[y * columns_ + x] = age;
}

uint64_t TableStep::groupAt(const uint8_t* plane, int32_t x, int32_t y) const {
    const int32_t first = x & ~7;
    uint64_t group;
    std::memcpy(&group, plane + planeIndex(first, y), sizeof group);
    const int32_t used = columns_ - first;
    return used >= 8 ? group : group & ((uint64_t(1) << 8 * used) - 1);
}

uint64_t TableStep::printOfGroup(int32_t x, int32_t y) const {
    if (!keepsFingerprint_) return 0;
    return shareOf(groupAt(states_, x, y), y * columns_ + (x & ~7));
}

// As the step by positions counts: a placement for each living neighbour of the eight.
int32_t TableStep::countAt(int32_t x, int32_t y) const {
    const uint8_t* const at = states_ + planeIndex(x, y);
    int32_t count = 0;
    for (const int32_t offset : {-stride_ - 1, -stride_, -stride_ + 1, -1, 1, stride_ - 1, stride_, stride_ + 1})
        count += at[offset] == 1;
    return count;
}

void TableStep::writeCounts(int32_t* counts) const {
    if (!stepped_) return;
    for (int32_t y = 0; y < rows_; ++y)
        for (int32_t x = 0; x < columns_; ++x) counts[y * columns_ + x] = countAt(x, y);
    addDoubledCounts(counts);
}

void TableStep::addDoubledCounts(int32_t* counts) const {
    for (const int32_t position : doubled_) {
        const int32_t x = position % columns_, y = position / columns_;
        const Surroundings at = {
            wrap(y - 1, rows_) * columns_, y * columns_, wrap(y + 1, rows_) * columns_, wrap(x - 1, columns_), x,
            wrap(x + 1, columns_)};
        countAround(counts, at, 1);
    }
}

// The counts of the blocks written before and of those around a cell, which
// are written now.
void TableStep::unload(CellArrays& cells) const {
    if (!stepped_) return;
    uint8_t* const written = cells.written();
    const int32_t blockRowCount = cells.blockRowCount();
    std::vector<uint8_t> rewritten(size_t(blocksPerRow_) * size_t(blockRowCount), 0);
    for (int32_t blockRow = 0; blockRow < blockRowCount; ++blockRow)
        for (int32_t column = 0; column < blocksPerRow_; ++column) {
            const int32_t block = blockRow * blocksPerRow_ + column;
            if (written[block] != 0) rewritten[size_t(block)] = 1;
            if (blockCells_[block] == 0) continue;
            for (int32_t dy = -1; dy <= 1; ++dy)
                for (int32_t dx = -1; dx <= 1; ++dx)
                    rewritten[size_t(wrap(blockRow + dy, blockRowCount) * blocksPerRow_ +
                                     wrap(column + dx, blocksPerRow_))] = 1;
        }
    int32_t* const counts = cells.neighbourCounts();
    for (int32_t block = 0; block < blocksPerRow_ * blockRowCount; ++block) {
        if (rewritten[size_t(block)] == 0) continue;
        written[block] = 1;
        forEachPositionOf(block, [&](int32_t x, int32_t y) { counts[y * columns_ + x] = countAt(x, y); });
    }
    addDoubledCounts(counts);
}

CellRect TableStep::boundsOfCells(const CellArrays&) const {
    CellRect bounds = noCells;
    const int32_t blockRowCount = (rows_ + blockRows - 1) / blockRows;
    for (int32_t blockRow = 0; blockRow < blockRowCount; ++blockRow)
        for (int32_t column = 0; column < blocksPerRow_; ++column) {
            if (blockCells_[blockRow * blocksPerRow_ + column] == 0) continue;
            const int32_t x = column * blockColumns, y = blockRow * blockRows;
            bounds = {std::min(bounds.left, x), std::min(bounds.bottom, y),
                      std::max(bounds.right, std::min(x + blockColumns, columns_) - 1),
                      std::max(bounds.top, std::min(y + blockRows, rows_) - 1)};
        }
    return bounds;
}
