#pragma once
// The step of rules that count Moore neighbours, two-state and Generations,
// 64 cells to a word: neighbour sums come from bitwise adders, a dying cell's
// state is kept bit by bit in planes beside the living cells, and only the
// tiles (a word wide, tileHeight rows tall) that border a change or hold dying
// cells are stepped, and of those only the rows that can change. It gives the
// step by positions' exact results, the fifth rule's children, their random
// draws and the placements counted included; the arrays' ages are advanced
// for living and dying cells alone (or, for a colony that keeps no ages,
// written only when it leaves the tiles), and their counts written only then.

#include <cstdint>
#include <utility>
#include <vector>

#include "automaton/engine.h"
#include "automaton/grid_memory.h"
#include "automaton/random_numbers.h"
#include "rules/life_rule.h"

class BitTiles final : public Engine {
public:
    static constexpr int32_t tileHeight = 16;

    // A plane for each bit of the highest dying state.
    static constexpr int32_t mostDyingPlanes = 8;
    static constexpr int32_t highestDyingState = mostRuleStates - 1;
    static_assert(highestDyingState >> mostDyingPlanes == 0 && highestDyingState >> (mostDyingPlanes - 1) == 1);

    bool takes(const LifeRule& rule) const override {
        return countsMooreNeighbours(rule) && rule.states <= highestDyingState + 1;
    }
    // Empty planes, giving back those held.
    bool allocate(int32_t columns, int32_t rows) override;
    void release() override;

    // Takes the cells of the arrays' ages and the counts that placements left
    // (which exceed the living neighbours where a position was placed twice),
    // both read from the rows with written blocks alone: the others are all 0.
    // False when a dying cell's state is above highestDyingState: what the
    // tiles read until then is of no use, and the next load starts afresh.
    bool load(const CellArrays& cells) override;
    void unload(CellArrays& cells) const override;
    void writeCounts(int32_t* counts) const override;
    int32_t nextCellInRow(const CellArrays& cells, int32_t y, int32_t x) const override;
    // Exact, from the tiles listed to step next, which the occupied ones are among.
    CellRect boundsOfCells(const CellArrays& cells) const override;

    // Whether a step brings the arrays' ages on (as at first), for a colony
    // coloured by age or bursting. Without, for one read by states alone,
    // they are left behind while the tiles hold the colony, where ageAt
    // reads them, and unload writes every living cell at age 1. Changed only
    // while the tiles hold no colony (LifeGrid sees to it), as the ages they
    // go on from are the arrays'.
    void setKeepsAges(bool keeps) { keepsAges_ = keeps; }
    bool keepsAges() const { return keepsAges_; }
    // A position's age as unload writes it without ages kept.
    int32_t ageAt(int32_t x, int32_t y) const;
    // Whether a step adds up the fingerprint of the generation it makes (as
    // at first); without, the outcome's is 0.
    void setKeepsFingerprint(bool keeps) { keepsFingerprint_ = keeps; }

    // One generation; the arrays' ages are brought to the next.
    StepOutcome step(CellArrays& cells, const LifeRule& rule, bool bursting, RandomNumbers& random) override;

    // For tests: whether the tile that holds (x, y) was stepped in the last
    // generation, and how many were.
    bool steppedTileAt(int32_t x, int32_t y) const { return stepping_[tileOf(x, y)] != 0; }
    int32_t steppedTileCount() const;

private:
    struct Placing;  // a rule's placing, in word operations
    struct Slices;   // a word's neighbour sums, bit by bit
    struct RowSums;  // one row's share of them

    // A tile's number: its row of tiles, then its word column in the bits
    // below, so that neither is found by dividing.
    int32_t tileAt(int32_t tileRow, int32_t column) const { return tileRow << columnBits_ | column; }
    int32_t tileRowOf(int32_t tile) const { return tile >> columnBits_; }
    int32_t columnOfTile(int32_t tile) const { return tile & ((1 << columnBits_) - 1); }
    int32_t tileOf(int32_t x, int32_t y) const { return tileAt(y / tileHeight, x / 64); }
    int32_t tileOfPosition(int32_t position) const { return tileOf(position % columns_, position / columns_); }
    bool bitAt(const uint64_t* plane, int32_t x, int32_t y) const {
        return (plane[y * wordsPerRow_ + x / 64] >> (x % 64) & 1u) != 0;
    }
    void setBit(uint64_t* plane, int32_t position, bool on);
    // The positions of a word that hold a dying cell, in the planes given.
    uint64_t dyingIn(const uint64_t* planes, int32_t index) const;
    bool dyingAt(const uint64_t* planes, int32_t x, int32_t y) const;
    void clearDying(uint64_t* planes, int32_t position);
    void stepDyingWord(int32_t index, int32_t states);
    uint64_t nextDyingStatesOfGroup(int32_t index, int32_t group) const;
    int32_t livingNeighbours(int32_t x, int32_t y) const;
    void clearAwakeTiles();
    void takeExtrasOfWord(const int32_t* counts, int32_t column, int32_t y);
    void writeCountsOfTile(int32_t tile, int32_t* counts, bool written) const;
    void writeAgesOfTile(int32_t tile, int32_t* ages, bool written) const;
    void leaveAgesBehind(int32_t tile);
    int32_t extraAt(int32_t position) const;
    struct WordReach;  // where a word column's west and east neighbours are
    WordReach reachOf(int32_t column) const;
    template <bool inner>
    static RowSums rowSumsAt(const uint64_t* row, const WordReach& reach);
    static Slices slicesOf(const RowSums& below, const RowSums& middle, const RowSums& above);
    Slices slicesAt(const uint64_t* plane, int32_t wordColumn, int32_t y) const;
    uint64_t validBits(int32_t wordColumn) const;

    // Rows of a tile as bits, the lowest for its bottom row.
    static_assert(tileHeight <= 16);
    uint32_t rowsOfTile(int32_t tileRow) const;
    // The tile is stepped in the next generation, in these rows at least.
    void wake(int32_t tile, uint32_t rows);
    // For changes in these rows of the word column of this tile row: the rows
    // either side of them, into the tiles below and above.
    void wakeAround(int32_t tileRow, int32_t column, uint32_t rows);
    // As if every cell of the tile had changed.
    void wakeAll(int32_t tile);
    void takeIntoNext(int32_t tile);
    // A row of next_ written beside the stepped ones, for commit to take.
    void takeWrittenRow(int32_t x, int32_t y);
    void chooseTiles();
    void stepTile(int32_t tile, const LifeRule& rule, const Placing& placing);
    void stepRows(int32_t column, int32_t from, int32_t end, const LifeRule& rule, const Placing& placing);
    template <bool inner>
    void placeRowsOfRule(int32_t column, int32_t from, int32_t end, const Placing& placing);
    template <bool inner, int32_t pairCount>
    void placeRows(int32_t column, int32_t from, int32_t end, const Placing& placing);
    void applyExtras(const LifeRule& rule);
    // Eight positions' states, one a byte, as the fingerprint reads them.
    uint64_t statesOfGroup(int32_t index, uint64_t living, uint64_t dying, int32_t group) const;
    uint64_t mixedStatesOfGroup(int32_t index, uint64_t living, uint64_t dying, int32_t group) const;
    uint64_t shareOfWord(int32_t index, int32_t position, uint64_t living, uint64_t dying, bool sparse) const;
    uint64_t shareOfGroupAt(int32_t x, int32_t y) const;
    uint64_t placeChildren(bool bursting, RandomNumbers& random, const int32_t* ages);
    // Also adds up the fingerprint of the colony it takes in.
    int32_t commit(bool bursting, int32_t* ages, uint64_t& print);
    template <bool withDying>
    int32_t commitTile(int32_t tile, int32_t burstAge, int32_t* ages, uint64_t& print);
    void takeDoubledPlacements();
    template <class Visit>
    void forEachTile(Visit visit) const;
    // visit(index, column, y) for the tile's rows given.
    template <class Visit>
    void forEachRowOfTile(int32_t tile, uint32_t rows, Visit visit) const;

    bool keepsAges_ = true;
    bool keepsFingerprint_ = true;
    int32_t columns_ = 0;
    int32_t rows_ = 0;
    int32_t wordsPerRow_ = 0;
    int32_t columnBits_ = 0;  // enough for a row's words
    int32_t tileRows_ = 0;
    int32_t tileCount_ = 0;  // numbers of tiles, those of columns past the last included
    int32_t words_ = 0;
    GridArray<uint64_t> current_;
    GridArray<uint64_t> next_;
    // Plane k of word i at k * words_ + i: bit k of the state of a dying cell, 0 elsewhere.
    GridArray<uint64_t> dying_;
    GridArray<uint64_t> nextDying_;
    int32_t planes_ = 0;            // the planes that may hold a bit; those above are 0
    GridArray<uint64_t> children_;  // children placed this generation
    // By tile, as row bits: the rows to step in the next generation, those
    // stepped in this one, and those that hold a living or dying cell, with
    // the rows that a step writes beside its stepped ones (commit visits the
    // last two). Outside a step next_ and nextDying_ equal current_ and
    // dying_, so a row not stepped holds its next generation already.
    GridArray<uint16_t> rowsToStep_;
    GridArray<uint16_t> stepping_;
    GridArray<uint16_t> heldRows_;
    GridArray<uint16_t> livingInTile_;  // by tile: its living cells, which decide how commit visits it
    GridArray<uint64_t> heldColumns_;   // by tile: the positions of its words that hold a living or dying cell
    GridArray<uint8_t> inNext_;         // by tile: in nextTiles_
    GridArray<int32_t> nextTiles_;      // the tiles inNext_ flags, in the order flagged
    int32_t nextTileCount_ = 0;
    std::vector<int32_t> awake_;  // the tiles that hold cells or have rows to step
    GridArray<uint8_t> listed_;   // by tile: in awake_
    // Without ages kept: by tile, whether the arrays' ages are behind its
    // cells (changed since the load), and those tiles.
    GridArray<uint8_t> agesBehind_;
    std::vector<int32_t> tilesBehind_;
    LifeRule lastRule_ = conwayRule;  // what rowsToStep_ was found under
    // Positions whose counts exceed their living neighbours, by how much,
    // sorted: left by positions placed twice (a child, then the scan).
    std::vector<std::pair<int32_t, int32_t>> extras_;
    std::vector<int32_t> bursting_;        // positions, scan order
    std::vector<int32_t> childPositions_;  // children where the scan places nothing
    std::vector<int32_t> doubled_;         // children where the scan places a cell after them
};
