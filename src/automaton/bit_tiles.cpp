#include "automaton/bit_tiles.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <initializer_list>

#include "automaton/step_basics.h"

namespace {

using stepBasics::burstAgeFor;
using stepBasics::childSpot;
using stepBasics::fingerprintOf;
using stepBasics::fingerprintOfMixed;
using stepBasics::livingFlag;
using stepBasics::mixedPosition;
using stepBasics::oldestSurvivingAge;
using stepBasics::wrap;

// One bit for each group of eight positions that holds a bit of these, the group's lowest.
inline uint64_t groupsOf(uint64_t bits) {
    bits |= bits >> 4;
    bits |= bits >> 2;
    bits |= bits >> 1;
    return bits & 0x0101010101010101u;
}

// A tile that held no more living cells than this in the last generation
// has its words taken for sparse ones, which have few groups of eight
// positions with a cell; in a busier tile, those groups come and go at random.
constexpr int32_t sparseCells = 24;

// Words that held more than two cells, before or after, have their ages
// brought on position by position rather than cell by cell: in vector code,
// which costs about what visiting three cells does (measured).
inline bool atMostTwo(uint64_t bits) {
    const uint64_t allButOne = bits & (bits - 1);
    return (allButOne & (allButOne - 1)) == 0;
}

// How many bits are set; without a processor's own count, quicker for the
// one or two cells that most words of a sparse colony hold.
inline int32_t cellsIn(uint64_t bits) {
    const uint64_t allButOne = bits & (bits - 1);
    if ((allButOne & (allButOne - 1)) == 0) return int32_t(bits != 0) + int32_t(allButOne != 0);
    return __builtin_popcountll(bits);
}

// Whether the rule places a cell where a position with this count lives or
// not, the count read as the grid's flagging reads it (a byte, with the
// living flag above the counts).
bool placesByCount(const LifeRule& rule, bool living, int32_t count) {
    const uint32_t state = uint8_t(count) | (living ? livingFlag : 0u);
    for (uint32_t neighbours = 0; neighbours <= 8; ++neighbours) {
        if ((rule.birth >> neighbours & 1u) != 0 && state == neighbours) return true;
        if ((rule.survival >> neighbours & 1u) != 0 && state == livingFlag + neighbours) return true;
    }
    return false;
}

// Eight flags, one a bit, spread to one a byte, as the grid's fingerprint reads them.
constexpr std::array<uint64_t, 256> spreadBytes() {
    std::array<uint64_t, 256> spread = {};
    for (uint32_t bits = 0; bits < 256; ++bits)
        for (uint32_t bit = 0; bit < 8; ++bit) spread[bits] |= uint64_t(bits >> bit & 1u) << (8 * bit);
    return spread;
}
constexpr std::array<uint64_t, 256> spreadFlags = spreadBytes();

// The same, as the fingerprint mixes them.
constexpr std::array<uint64_t, 256> mixedSpreadBytes() {
    std::array<uint64_t, 256> mixed = {};
    for (uint32_t bits = 0; bits < 256; ++bits) mixed[bits] = stepBasics::mixedFlags(spreadFlags[bits]);
    return mixed;
}
constexpr std::array<uint64_t, 256> mixedSpreadFlags = mixedSpreadBytes();

template <class Visit>
void forEachBit(uint64_t bits, Visit visit) {
    while (bits != 0) {
        visit(__builtin_ctzll(bits));
        bits &= bits - 1;
    }
}

// A position's next age: a living cell's one more, up to burstAge + 1 (1
// for one born where a dying cell was, under a two-state rule); a dying
// cell's one less, its state being 1 - age (-1 for one that starts dying);
// else 0. living and dying are masks, all bits or none.
template <bool withDying>
inline int32_t nextAge(int32_t age, int32_t living, int32_t dying, int32_t burstAge) {
    const int32_t livingAge = withDying && age < 0 ? 0 : age;  // without dying cells no age is below 0
    const int32_t dyingAge = (age < 0 ? age : 0) - 1;
    return ((livingAge + (livingAge <= burstAge)) & living) | (withDying ? dyingAge & dying : 0);
}

inline int32_t maskOf(uint64_t bits, int32_t bit) { return -int32_t(bits >> bit & 1u); }

// Eight positions' ages brought on at once against constant bit masks, which
// compilers make into vector code.
template <bool withDying>
__attribute__((always_inline)) inline void ageGroup(int32_t* ages, uint64_t living, uint64_t dying, int32_t group,
                                                    int32_t burstAge) {
    constexpr uint32_t bitOf[8] = {1, 2, 4, 8, 16, 32, 64, 128};
    const uint32_t livingBits = uint32_t(living >> (8 * group)) & 0xFF;
    const uint32_t dyingBits = uint32_t(dying >> (8 * group)) & 0xFF;
    int32_t* const groupAges = ages + 8 * group;
    for (int32_t bit = 0; bit < 8; ++bit)
        groupAges[bit] = nextAge<withDying>(groupAges[bit], -int32_t((livingBits & bitOf[bit]) != 0),
                                            -int32_t((dyingBits & bitOf[bit]) != 0), burstAge);
}

// A word's ages brought on a group at a time: every group, or in a sparse
// tile only those with a position touched (that held a cell before or after).
template <bool withDying, bool sparse>
void ageWord(int32_t* ages, uint64_t living, uint64_t dying, uint64_t touched, int32_t used, int32_t burstAge) {
    const int32_t wholeGroups = used / 8;
    if (sparse) {
        const uint64_t inWholeGroups = wholeGroups == 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * wholeGroups)) - 1;
        for (uint64_t groups = groupsOf(touched) & inWholeGroups; groups != 0; groups &= groups - 1)
            ageGroup<withDying>(ages, living, dying, __builtin_ctzll(groups) / 8, burstAge);
    } else {
        for (int32_t group = 0; group < wholeGroups; ++group) ageGroup<withDying>(ages, living, dying, group, burstAge);
    }
    for (int32_t bit = 8 * wholeGroups; bit < used; ++bit)
        ages[bit] = nextAge<withDying>(ages[bit], maskOf(living, bit), maskOf(dying, bit), burstAge);
}

// A word's cells in the next generation, and the positions that held a cell before or after.
struct WordAfter {
    uint64_t living, dying, touched;
    bool anyDying;  // before or after
};

// A word's ages brought on: cell by cell where few were touched, else a group at a time.
template <bool withDying>
__attribute__((always_inline)) inline void ageTouched(int32_t* ages, const WordAfter& word, int32_t used, bool sparse,
                                                      int32_t burstAge) {
    if (atMostTwo(word.touched)) {
        forEachBit(word.touched, [&](int32_t bit) {
            ages[bit] = nextAge<withDying>(ages[bit], maskOf(word.living, bit), maskOf(word.dying, bit), burstAge);
        });
    } else if (withDying && word.anyDying) {
        sparse ? ageWord<true, true>(ages, word.living, word.dying, word.touched, used, burstAge)
               : ageWord<true, false>(ages, word.living, word.dying, word.touched, used, burstAge);
    } else {
        sparse ? ageWord<false, true>(ages, word.living, 0, word.touched, used, burstAge)
               : ageWord<false, false>(ages, word.living, 0, word.touched, used, burstAge);
    }
}

// The planes needed for the dying states of a rule with these states (none for two).
int32_t planesFor(int32_t states) {
    int32_t planes = 0;
    while (states > 2 && (states - 1) >> planes != 0) ++planes;
    return planes;
}

}  // namespace

// A rule's placing in word operations, made once a generation. Counts go in
// pairs, 2k and 2k + 1 (8 alone for k = 4); for each pair where the rule
// places a cell, the bits that its counts share (all set or all clear), and
// whether a cell is placed as a function of the count's lowest bit and of the
// position's living cell: the exclusive or of four terms (always, if living,
// if odd, if both), each taken or not.
struct BitTiles::Placing {
    struct Pair {
        uint64_t twos, fours, eights;
        uint64_t always, ifLiving, ifOdd, ifBoth;
    };
    int32_t pairCount = 0;
    Pair pairs[5];

    explicit Placing(const LifeRule& rule) {
        const auto all = [](bool on) { return on ? ~uint64_t(0) : 0; };
        const auto places = [&](uint32_t neighbours, bool living) {
            return neighbours <= 8 && ((living ? rule.survival : rule.birth) >> neighbours & 1u) != 0;
        };
        for (uint32_t pair = 0; pair <= 4; ++pair) {
            const bool even = places(2 * pair, false), evenLiving = places(2 * pair, true);
            const bool odd = places(2 * pair + 1, false), oddLiving = places(2 * pair + 1, true);
            if (!even && !evenLiving && !odd && !oddLiving) continue;
            pairs[pairCount++] = {all((pair & 1u) != 0),
                                  all((pair & 2u) != 0),
                                  all((pair & 4u) != 0),
                                  all(even),
                                  all(even != evenLiving),
                                  all(even != odd),
                                  all((even != evenLiving) != (odd != oddLiving))};
        }
    }
};

// The neighbour sum of each of a word's 64 positions: ones + 2 twos + 4 fours + 8 eights.
struct BitTiles::Slices {
    uint64_t ones, twos, fours, eights;

    int32_t at(int32_t bit) const {
        return int32_t((ones >> bit & 1u) | (twos >> bit & 1u) << 1 | (fours >> bit & 1u) << 2 |
                       (eights >> bit & 1u) << 3);
    }
    // The positions where the rule places a cell, living being those of living.
    // With the count of the rule's pairs known, the loop is unrolled.
    template <int32_t pairCount>
    uint64_t placing(const Placing& rule, uint64_t living) const {
        const uint64_t oddLiving = ones & living;
        uint64_t placed = 0;
        for (int32_t i = 0; i < pairCount; ++i) {
            const Placing::Pair& pair = rule.pairs[i];
            const uint64_t matching = ~((twos ^ pair.twos) | (fours ^ pair.fours) | (eights ^ pair.eights));
            placed |=
                matching & (pair.always ^ (living & pair.ifLiving) ^ (ones & pair.ifOdd) ^ (oddLiving & pair.ifBoth));
        }
        return placed;
    }
};

bool BitTiles::allocate(int32_t columns, int32_t rows) {
    release();
    columns_ = columns;
    rows_ = rows;
    wordsPerRow_ = (columns + 63) / 64;
    columnBits_ = 0;
    while (1 << columnBits_ < wordsPerRow_) ++columnBits_;
    tileRows_ = (rows + tileHeight - 1) / tileHeight;
    tileCount_ = tileRows_ << columnBits_;
    words_ = wordsPerRow_ * rows;
    planes_ = 0;
    const size_t words = size_t(words_);
    const size_t tiles = size_t(tileCount_);
    const size_t dyingWords = words * mostDyingPlanes;
    if (current_.obtain(words) && next_.obtain(words) && children_.obtain(words) && dying_.obtain(dyingWords) &&
        nextDying_.obtain(dyingWords) && rowsToStep_.obtain(tiles) && stepping_.obtain(tiles) &&
        heldRows_.obtain(tiles) && livingInTile_.obtain(tiles) && heldColumns_.obtain(tiles) && inNext_.obtain(tiles) &&
        nextTiles_.obtain(tiles) && listed_.obtain(tiles) && agesBehind_.obtain(tiles))
        return true;
    release();
    return false;
}

void BitTiles::release() {
    for (GridArray<uint64_t>* words : {&current_, &next_, &children_, &dying_, &nextDying_, &heldColumns_})
        words->release();
    for (GridArray<uint16_t>* rows : {&rowsToStep_, &stepping_, &heldRows_, &livingInTile_}) rows->release();
    for (GridArray<uint8_t>* flags : {&inNext_, &listed_, &agesBehind_}) flags->release();
    nextTiles_.release();
    awake_.clear();
    tilesBehind_.clear();
    nextTileCount_ = 0;
    extras_.clear();
}

bool BitTiles::load(const CellArrays& cells) {
    const int32_t* const ages = cells.ages();
    // Only written blocks hold cells: a large window's others are never touched.
    const auto written = [&](int32_t column, int32_t y) { return cells.written()[cells.blockOf(64 * column, y)] != 0; };
    int32_t highestState = 0;  // of a dying cell
    std::vector<int32_t> dyingPositions;
    clearAwakeTiles();
    for (int32_t y = 0; y < rows_; ++y)
        for (int32_t column = 0; column < wordsPerRow_; ++column) {
            if (!written(column, y)) continue;
            const int32_t* const wordAges = ages + y * columns_ + 64 * column;
            const int32_t end = std::min(64, columns_ - 64 * column);
            // Below 0 when any is a dying cell; most words of a large grid are empty.
            int32_t anyAge = 0;
            for (int32_t bit = 0; bit < end; ++bit) anyAge |= wordAges[bit];
            if (anyAge == 0) continue;
            uint64_t word = 0;
            for (int32_t bit = 0; bit < end; ++bit) word |= uint64_t(wordAges[bit] > 0) << bit;
            if (anyAge < 0)
                for (int32_t bit = 0; bit < end; ++bit) {
                    if (wordAges[bit] >= 0) continue;
                    dyingPositions.push_back(int32_t(wordAges - ages) + bit);
                    highestState = std::max(highestState, 1 - wordAges[bit]);
                }
            current_[y * wordsPerRow_ + column] = word;
        }
    if (highestState > highestDyingState) {
        // The next load clears the tiles listed; these words are in none.
        std::memset(current_, 0, sizeof(uint64_t) * size_t(words_));
        return false;
    }
    planes_ = planesFor(highestState + 1);  // as for a rule whose last dying state it is
    for (const int32_t position : dyingPositions)
        for (int32_t plane = 0; plane < planes_; ++plane)
            if ((1 - ages[position]) >> plane & 1) setBit(dying_ + plane * words_, position, true);
    // Counts are read where placements may have left them, and a block on
    // every side, where the cells read give sums.
    extras_.clear();
    const std::vector<uint8_t> nearWritten = cells.blocksNearWritten();
    for (int32_t y = 0; y < rows_; ++y)
        for (int32_t column = 0; column < wordsPerRow_; ++column)
            if (nearWritten[size_t(cells.blockOf(64 * column, y))] != 0)
                takeExtrasOfWord(written(column, y) ? cells.neighbourCounts() : nullptr, column, y);
    // Only what lives or dies, or counts off its cells, can change anything.
    forEachTile([&](int32_t tile) {
        uint32_t held = 0;
        uint64_t columns = 0;
        forEachRowOfTile(tile, rowsOfTile(tileRowOf(tile)), [&](int32_t index, int32_t, int32_t y) {
            const uint64_t cells = current_[index] | dyingIn(dying_, index);
            if (cells != 0) held |= 1u << (y % tileHeight);
            columns |= cells;
        });
        heldRows_[tile] = uint16_t(held);
        heldColumns_[tile] = columns;
        rowsToStep_[tile] = stepping_[tile] = 0;
        listed_[tile] = inNext_[tile] = agesBehind_[tile] = 0;
    });
    awake_.clear();
    tilesBehind_.clear();
    nextTileCount_ = 0;
    forEachTile([&](int32_t tile) {
        if (heldRows_[tile] != 0) wakeAll(tile);
    });
    return true;
}

// Outside the tiles listed, where the last load and the steps since put
// cells, the words are clear already (a window's first load finds them so):
// a large window's memory is not touched.
void BitTiles::clearAwakeTiles() {
    for (const int32_t tile : awake_) {
        forEachRowOfTile(tile, rowsOfTile(tileRowOf(tile)), [&](int32_t index, int32_t, int32_t) {
            current_[index] = next_[index] = 0;
            for (int32_t plane = 0; plane < planes_; ++plane)
                dying_[plane * words_ + index] = nextDying_[plane * words_ + index] = 0;
        });
    }
}

// Counts null: all 0, as in a block never written.
void BitTiles::takeExtrasOfWord(const int32_t* counts, int32_t column, int32_t y) {
    const Slices sums = slicesAt(current_, column, y);
    const int32_t first = y * columns_ + 64 * column;
    const int32_t end = std::min(64, columns_ - 64 * column);
    const auto countAt = [&](int32_t bit) { return counts != nullptr ? counts[first + bit] : 0; };
    int32_t anyCount = 0;
    for (int32_t bit = 0; bit < end; ++bit) anyCount |= countAt(bit);
    if (anyCount == 0 && (sums.ones | sums.twos | sums.fours) == 0) return;
    for (int32_t bit = 0; bit < end; ++bit)
        if (countAt(bit) != sums.at(bit)) extras_.push_back({first + bit, countAt(bit) - sums.at(bit)});
}

// Counts can be off 0 only around the cells there are now, and where the
// arrays held anything when the tiles took them (their written blocks, which
// the tiles leave as they were): only those tiles' counts are written, so
// that a large grid's untouched memory stays untouched.
void BitTiles::unload(CellArrays& cells) const {
    static_assert(tileHeight == CellArrays::blockRows && CellArrays::blockColumns % 64 == 0);
    const auto blockOfTile = [&](int32_t tile) {
        return cells.blockOf(64 * columnOfTile(tile), tileRowOf(tile) * tileHeight);
    };
    std::vector<uint8_t> rewritten(size_t(tileCount_), 0), wasWritten(size_t(tileCount_), 0);
    forEachTile([&](int32_t tile) {
        if (cells.written()[blockOfTile(tile)] != 0) rewritten[size_t(tile)] = wasWritten[size_t(tile)] = 1;
        if (heldRows_[tile] == 0) return;
        const int32_t column = columnOfTile(tile), tileRow = tileRowOf(tile);
        for (int32_t dy = -1; dy <= 1; ++dy)
            for (int32_t dx = -1; dx <= 1; ++dx)
                rewritten[size_t(tileAt(wrap(tileRow + dy, tileRows_), wrap(column + dx, wordsPerRow_)))] = 1;
    });
    for (const auto& extra : extras_) rewritten[size_t(tileOfPosition(extra.first))] = 1;
    int32_t* const counts = cells.neighbourCounts();
    forEachTile([&](int32_t tile) {
        if (rewritten[size_t(tile)] == 0) return;
        writeCountsOfTile(tile, counts, wasWritten[size_t(tile)] != 0);
        cells.written()[blockOfTile(tile)] = 1;
    });
    for (const auto& [position, extra] : extras_) counts[position] += extra;
    for (const int32_t tile : tilesBehind_) {
        writeAgesOfTile(tile, cells.ages(), wasWritten[size_t(tile)] != 0);
        cells.written()[blockOfTile(tile)] = 1;
    }
}

void BitTiles::writeCounts(int32_t* counts) const {
    forEachTile([&](int32_t tile) { writeCountsOfTile(tile, counts, true); });
    for (const auto& [position, extra] : extras_) counts[position] += extra;
}

// The counts that the living cells place, without the extras. Where the
// arrays' block was not written, rows of zeros are left alone: they hold
// zeros already, in memory that may never have been touched.
void BitTiles::writeCountsOfTile(int32_t tile, int32_t* counts, bool written) const {
    forEachRowOfTile(tile, rowsOfTile(tileRowOf(tile)), [&](int32_t, int32_t column, int32_t y) {
        const Slices sums = slicesAt(current_, column, y);
        if (!written && (sums.ones | sums.twos | sums.fours) == 0) return;
        const int32_t end = std::min(64, columns_ - 64 * column);
        for (int32_t bit = 0; bit < end; ++bit) counts[y * columns_ + 64 * column + bit] = sums.at(bit);
    });
}

// As writeCountsOfTile, for the ages.
void BitTiles::writeAgesOfTile(int32_t tile, int32_t* ages, bool written) const {
    forEachRowOfTile(tile, rowsOfTile(tileRowOf(tile)), [&](int32_t index, int32_t column, int32_t y) {
        if (!written && (current_[index] | dyingIn(dying_, index)) == 0) return;
        const int32_t end = std::min(64, columns_ - 64 * column);
        for (int32_t bit = 0; bit < end; ++bit) ages[y * columns_ + 64 * column + bit] = ageAt(64 * column + bit, y);
    });
}

void BitTiles::leaveAgesBehind(int32_t tile) {
    if (agesBehind_[tile] != 0) return;
    agesBehind_[tile] = 1;
    tilesBehind_.push_back(tile);
}

int32_t BitTiles::ageAt(int32_t x, int32_t y) const {
    if (bitAt(current_, x, y)) return 1;
    int32_t state = 0;
    for (int32_t plane = 0; plane < planes_; ++plane) state |= int32_t(bitAt(dying_ + plane * words_, x, y)) << plane;
    return state == 0 ? 0 : 1 - state;
}

int32_t BitTiles::nextCellInRow(const CellArrays&, int32_t y, int32_t x) const {
    for (int32_t column = x / 64; column < wordsPerRow_; ++column) {
        const int32_t index = y * wordsPerRow_ + column;
        const uint64_t cells = current_[index] | dyingIn(dying_, index);
        const uint64_t ahead = column == x / 64 ? cells >> (x % 64) << (x % 64) : cells;
        if (ahead != 0) return 64 * column + __builtin_ctzll(ahead);
    }
    return columns_;
}

CellRect BitTiles::boundsOfCells(const CellArrays&) const {
    CellRect bounds = noCells;
    for (const int32_t tile : awake_) {
        const uint32_t rows = heldRows_[tile];
        if (rows == 0) continue;
        const uint64_t columns = heldColumns_[tile];
        const int32_t x = columnOfTile(tile) * 64, y = tileRowOf(tile) * tileHeight;
        bounds = {std::min(bounds.left, x + __builtin_ctzll(columns)), std::min(bounds.bottom, y + __builtin_ctz(rows)),
                  std::max(bounds.right, x + 63 - __builtin_clzll(columns)),
                  std::max(bounds.top, y + 31 - __builtin_clz(rows))};
    }
    return bounds;
}

void BitTiles::setBit(uint64_t* plane, int32_t position, bool on) {
    const int32_t x = position % columns_, y = position / columns_;
    uint64_t& word = plane[y * wordsPerRow_ + x / 64];
    const uint64_t bit = uint64_t(1) << (x % 64);
    word = on ? word | bit : word & ~bit;
}

uint64_t BitTiles::dyingIn(const uint64_t* planes, int32_t index) const {
    uint64_t dying = 0;
    for (int32_t plane = 0; plane < planes_; ++plane) dying |= planes[plane * words_ + index];
    return dying;
}

bool BitTiles::dyingAt(const uint64_t* planes, int32_t x, int32_t y) const {
    return (dyingIn(planes, y * wordsPerRow_ + x / 64) >> (x % 64) & 1u) != 0;
}

void BitTiles::clearDying(uint64_t* planes, int32_t position) {
    for (int32_t plane = 0; plane < planes_; ++plane) setBit(planes + plane * words_, position, false);
}

// A word's dying cells in the next generation, from its cells now and its
// living cells next: each dying state moves one on, and is dead from the
// rule's states on; a living cell that lives no more starts dying at state 2.
void BitTiles::stepDyingWord(int32_t index, int32_t states) {
    // One added to every position's state, bit by bit, its carry out the top bit.
    uint64_t sum[mostDyingPlanes + 1];
    uint64_t carry = ~uint64_t(0), dying = 0;
    for (int32_t plane = 0; plane < planes_; ++plane) {
        const uint64_t bits = dying_[plane * words_ + index];
        dying |= bits;
        sum[plane] = bits ^ carry;
        carry &= bits;
    }
    // Whether the sum reaches states, from its lowest bit up (states < 2 ^ (planes_ + 1)),
    // where any cell is dying: in most words none is.
    uint64_t stays = 0;
    if (dying != 0) {
        sum[planes_] = carry;
        uint64_t reaches = ~uint64_t(0);
        for (int32_t bit = 0; bit <= planes_; ++bit)
            reaches = (states >> bit & 1) != 0 ? sum[bit] & reaches : sum[bit] | reaches;
        stays = dying & ~reaches;
    }
    const uint64_t starts = states > 2 ? current_[index] & ~next_[index] : 0;
    for (int32_t plane = 0; plane < planes_; ++plane)
        nextDying_[plane * words_ + index] = (sum[plane] & stays) | (plane == 1 ? starts : 0);
}

int32_t BitTiles::livingNeighbours(int32_t x, int32_t y) const {
    int32_t living = 0;
    for (int32_t dy = -1; dy <= 1; ++dy)
        for (int32_t dx = -1; dx <= 1; ++dx)
            if (dx != 0 || dy != 0) living += bitAt(current_, wrap(x + dx, columns_), wrap(y + dy, rows_));
    return living;
}

int32_t BitTiles::extraAt(int32_t position) const {
    const auto found =
        std::lower_bound(extras_.begin(), extras_.end(), std::pair<int32_t, int32_t>{position, INT32_MIN});
    return found != extras_.end() && found->first == position ? found->second : 0;
}

uint64_t BitTiles::validBits(int32_t wordColumn) const {
    const int32_t used = columns_ - 64 * wordColumn;
    return used >= 64 ? ~uint64_t(0) : (uint64_t(1) << used) - 1;
}

// Where a word column's cells have their neighbours to the west and east:
// the bit shifted in at either end comes from the next word or, at the row's
// ends, from the other end of the row.
struct BitTiles::WordReach {
    int32_t column, westColumn, eastColumn;
    int32_t westBit, eastBit;  // the west word's bit that is shifted in, and where the east word's first goes
};

BitTiles::WordReach BitTiles::reachOf(int32_t column) const {
    const int32_t last = wordsPerRow_ - 1, lastBit = (columns_ - 1) % 64;
    return {column, column > 0 ? column - 1 : last, column < last ? column + 1 : 0, column > 0 ? 63 : lastBit,
            column < last ? 63 : lastBit};
}

// A row's cells in a word and their neighbours to the west and east, summed
// as the outer rows of a neighbourhood count them (all three) and as the
// middle row does (the two beside).
struct BitTiles::RowSums {
    uint64_t threeOnes, threeTwos, twoOnes, twoTwos;
};

// Inner: a word with words either side, whose neighbours' bits are the ends of those.
template <bool inner>
__attribute__((always_inline)) inline BitTiles::RowSums BitTiles::rowSumsAt(const uint64_t* row,
                                                                            const WordReach& reach) {
    const uint64_t at = row[reach.column];
    const uint64_t fromWest = inner ? row[reach.column - 1] >> 63 : row[reach.westColumn] >> reach.westBit & 1u;
    const uint64_t fromEast = inner ? row[reach.column + 1] << 63 : (row[reach.eastColumn] & 1u) << reach.eastBit;
    const uint64_t west = at << 1 | fromWest, east = at >> 1 | fromEast;
    return {west ^ at ^ east, (west & at) | (east & (west ^ at)), west ^ east, west & east};
}

__attribute__((always_inline)) inline BitTiles::Slices BitTiles::slicesOf(const RowSums& below, const RowSums& middle,
                                                                          const RowSums& above) {
    const uint64_t ones = below.threeOnes ^ above.threeOnes ^ middle.twoOnes;
    const uint64_t carry = (below.threeOnes & above.threeOnes) | (middle.twoOnes & (below.threeOnes ^ above.threeOnes));
    const uint64_t twosSum = below.threeTwos ^ above.threeTwos ^ middle.twoTwos;
    const uint64_t twosCarry =
        (below.threeTwos & above.threeTwos) | (middle.twoTwos & (below.threeTwos ^ above.threeTwos));
    const uint64_t twos = twosSum ^ carry;
    const uint64_t fourCarry = twosSum & carry;
    return {ones, twos, twosCarry ^ fourCarry, twosCarry & fourCarry};
}

BitTiles::Slices BitTiles::slicesAt(const uint64_t* plane, int32_t wordColumn, int32_t y) const {
    const WordReach reach = reachOf(wordColumn);
    return slicesOf(rowSumsAt<false>(plane + wrap(y - 1, rows_) * wordsPerRow_, reach),
                    rowSumsAt<false>(plane + y * wordsPerRow_, reach),
                    rowSumsAt<false>(plane + wrap(y + 1, rows_) * wordsPerRow_, reach));
}

int32_t BitTiles::steppedTileCount() const {
    int32_t count = 0;
    forEachTile([&](int32_t tile) { count += stepping_[tile] != 0; });
    return count;
}

template <class Visit>
void BitTiles::forEachTile(Visit visit) const {
    for (int32_t tileRow = 0; tileRow < tileRows_; ++tileRow)
        for (int32_t column = 0; column < wordsPerRow_; ++column) visit(tileAt(tileRow, column));
}

template <class Visit>
void BitTiles::forEachRowOfTile(int32_t tile, uint32_t rows, Visit visit) const {
    const int32_t column = columnOfTile(tile);
    const int32_t top = tileRowOf(tile) * tileHeight;
    forEachBit(rows, [&](int32_t row) { visit((top + row) * wordsPerRow_ + column, column, top + row); });
}

uint32_t BitTiles::rowsOfTile(int32_t tileRow) const {
    return (1u << std::min(tileHeight, rows_ - tileRow * tileHeight)) - 1;
}

void BitTiles::wake(int32_t tile, uint32_t rows) {
    rowsToStep_[tile] |= uint16_t(rows);
    if (listed_[tile] != 0) return;
    listed_[tile] = 1;
    awake_.push_back(tile);
}

void BitTiles::wakeAround(int32_t tileRow, int32_t column, uint32_t rows) {
    if (rows == 0) return;
    const uint32_t inTile = rowsOfTile(tileRow);
    const int32_t top = tileRow * tileHeight, height = __builtin_popcount(inTile);
    wake(tileAt(tileRow, column), (rows | rows << 1 | rows >> 1) & inTile);
    const auto wakeRow = [&](int32_t y) { wake(tileAt(y / tileHeight, column), 1u << (y % tileHeight)); };
    if ((rows & 1u) != 0) wakeRow(wrap(top - 1, rows_));
    if ((rows >> (height - 1) & 1u) != 0) wakeRow(wrap(top + height, rows_));
}

void BitTiles::wakeAll(int32_t tile) {
    const int32_t tileRow = tileRowOf(tile), column = columnOfTile(tile);
    for (const int32_t dx : {-1, 0, 1}) wakeAround(tileRow, wrap(column + dx, wordsPerRow_), rowsOfTile(tileRow));
}

void BitTiles::takeIntoNext(int32_t tile) {
    if (inNext_[tile] != 0) return;
    inNext_[tile] = 1;
    nextTiles_[nextTileCount_++] = tile;
}

void BitTiles::takeWrittenRow(int32_t x, int32_t y) {
    const int32_t tile = tileOf(x, y);
    takeIntoNext(tile);
    heldRows_[tile] |= uint16_t(1u << (y % tileHeight));
}

// The tiles of the next generation: those with rows to step, which a change
// of the last generation reaches, and the others with living cells, carried
// over as they are (dying cells step their own rows, so none is carried over).
// Only the listed tiles can have changed or hold cells; the others are empty
// and settled.
void BitTiles::chooseTiles() {
    for (int32_t i = 0; i < nextTileCount_; ++i) stepping_[nextTiles_[i]] = inNext_[nextTiles_[i]] = 0;
    nextTileCount_ = 0;
    for (const int32_t tile : awake_) {
        stepping_[tile] = rowsToStep_[tile];
        rowsToStep_[tile] = 0;
        listed_[tile] = 0;
        takeIntoNext(tile);
    }
    awake_.clear();
}

// Each run of rows to step on its own.
void BitTiles::stepTile(int32_t tile, const LifeRule& rule, const Placing& placing) {
    const int32_t column = columnOfTile(tile), top = tileRowOf(tile) * tileHeight;
    for (uint32_t rows = stepping_[tile]; rows != 0;) {
        const int32_t first = __builtin_ctz(rows), run = __builtin_ctz(~(rows >> first));
        rows &= ~(((1u << run) - 1) << first);
        stepRows(column, top + first, top + first + run, rule, placing);
    }
}

// Row by row up, each row's sums made once for the three words that use them.
template <bool inner, int32_t pairCount>
void BitTiles::placeRows(int32_t column, int32_t top, int32_t end, const Placing& placing) {
    // Locals, so that stores into next_ cannot make the compiler reload them.
    const uint64_t* const cells = current_;
    uint64_t* const next = next_;
    const int32_t wordsPerRow = wordsPerRow_, rows = rows_;
    const uint64_t valid = inner ? ~uint64_t(0) : validBits(column);
    const WordReach reach = reachOf(column);
    const uint64_t* row = cells + top * wordsPerRow;
    RowSums below = rowSumsAt<inner>(cells + wrap(top - 1, rows) * wordsPerRow, reach);
    RowSums middle = rowSumsAt<inner>(row, reach);
    for (int32_t y = top; y < end; ++y) {
        const uint64_t* const rowAbove = y + 1 < rows ? row + wordsPerRow : cells;
        const RowSums above = rowSumsAt<inner>(rowAbove, reach);
        next[row - cells + column] =
            slicesOf(below, middle, above).template placing<pairCount>(placing, row[column]) & valid;
        below = middle;
        middle = above;
        row = rowAbove;
    }
}

template <bool inner>
void BitTiles::placeRowsOfRule(int32_t column, int32_t top, int32_t end, const Placing& placing) {
    switch (placing.pairCount) {
        case 0:
            return placeRows<inner, 0>(column, top, end, placing);
        case 1:
            return placeRows<inner, 1>(column, top, end, placing);
        case 2:
            return placeRows<inner, 2>(column, top, end, placing);
        case 3:
            return placeRows<inner, 3>(column, top, end, placing);
        case 4:
            return placeRows<inner, 4>(column, top, end, placing);
        default:
            return placeRows<inner, 5>(column, top, end, placing);
    }
}

// The living cells placed, then the dying cells, which only block births.
void BitTiles::stepRows(int32_t column, int32_t top, int32_t end, const LifeRule& rule, const Placing& placing) {
    if (column > 0 && column < wordsPerRow_ - 1)
        placeRowsOfRule<true>(column, top, end, placing);
    else
        placeRowsOfRule<false>(column, top, end, placing);
    if (planes_ == 0) return;
    uint64_t* const next = next_;
    const int32_t wordsPerRow = wordsPerRow_;
    for (int32_t y = top; y < end; ++y) {
        const int32_t index = y * wordsPerRow + column;
        // Under Generations rules nothing is born into a dying cell.
        if (rule.states > 2) next[index] &= ~dyingIn(dying_, index);
        stepDyingWord(index, rule.states);
    }
}

// Where placements left a count off the living neighbours, the rule reads
// that count, whether or not the position's row was stepped.
void BitTiles::applyExtras(const LifeRule& rule) {
    for (const auto& [position, extra] : extras_) {
        const int32_t x = position % columns_, y = position / columns_;
        const bool blocked = rule.states > 2 && dyingAt(dying_, x, y);
        const bool places = placesByCount(rule, bitAt(current_, x, y), livingNeighbours(x, y) + extra);
        setBit(next_, position, places && !blocked);
        if (planes_ > 0) stepDyingWord(y * wordsPerRow_ + x / 64, rule.states);
        takeWrittenRow(x, y);
    }
}

// Eight positions' dying states, one a byte, as the grid's fingerprint reads them.
uint64_t BitTiles::nextDyingStatesOfGroup(int32_t index, int32_t group) const {
    uint64_t states = 0;
    for (int32_t plane = 0; plane < planes_; ++plane)
        states += spreadFlags[nextDying_[plane * words_ + index] >> group & 0xFF] << plane;
    return states;
}

uint64_t BitTiles::statesOfGroup(int32_t index, uint64_t living, uint64_t dying, int32_t group) const {
    return spreadFlags[living >> group & 0xFF] + (dying != 0 ? nextDyingStatesOfGroup(index, group) : 0);
}

// statesOfGroup's states as the fingerprint mixes them (see mixedFlags): as
// the mix multiplies, a plane's shift is the mixed byte's.
uint64_t BitTiles::mixedStatesOfGroup(int32_t index, uint64_t living, uint64_t dying, int32_t group) const {
    uint64_t mixed = mixedSpreadFlags[living >> group & 0xFF];
    if (dying != 0)
        for (int32_t plane = 0; plane < planes_; ++plane)
            mixed += mixedSpreadFlags[nextDying_[plane * words_ + index] >> group & 0xFF] << plane;
    return mixed;
}

// A word's share of the fingerprint, from its living and dying cells in the
// next generation; in a sparse tile from its groups of eight positions with a
// cell alone, in a busy one from every group without branches, as there empty
// groups come and go at random. The mix's parts of the states and of the
// positions are summed apart, which saves multiplying.
__attribute__((always_inline)) inline uint64_t BitTiles::shareOfWord(int32_t index, int32_t position, uint64_t living,
                                                                     uint64_t dying, bool sparse) const {
    const uint64_t atPosition = mixedPosition(position), perPosition = mixedPosition(1);
    const auto shareOfGroup = [&](int32_t group) {
        return fingerprintOfMixed(mixedStatesOfGroup(index, living, dying, group) + atPosition +
                                  uint64_t(group) * perPosition);
    };
    uint64_t share = 0;
    if (sparse) {
        for (uint64_t groups = groupsOf(living | dying); groups != 0; groups &= groups - 1)
            share += shareOfGroup(__builtin_ctzll(groups));
        return share;
    }
    const uint64_t cells = living | dying;
    for (int32_t group = 0; group < 64; group += 8) {
        const uint64_t groupShare = shareOfGroup(group);
        share += (cells >> group & 0xFF) != 0 ? groupShare : 0;
    }
    return share;
}

// The share of the group of eight positions that holds (x, y), as it is in next_.
uint64_t BitTiles::shareOfGroupAt(int32_t x, int32_t y) const {
    const int32_t index = y * wordsPerRow_ + x / 64, group = x % 64 / 8 * 8;
    const uint64_t states = statesOfGroup(index, next_[index], dyingIn(nextDying_, index), group);
    return states != 0 ? fingerprintOf(states, y * columns_ + x / 8 * 8) : 0;
}

// The fifth rule, as the scan meets the bursting cells: each leaves as many
// children as its count says, at random places, on positions not yet placed
// in the next generation. A child on a position that the scan places later is
// placed twice, and the scan's cell is the one that stays; a child where the
// scan would write a dying cell later stays instead of it. Gives what the
// fingerprint of the colony that commit takes in lacks of the scan's.
uint64_t BitTiles::placeChildren(bool bursting, RandomNumbers& random, const int32_t* ages) {
    bursting_.clear();
    childPositions_.clear();
    doubled_.clear();
    if (!bursting) return 0;
    for (int32_t i = 0; i < nextTileCount_; ++i)
        forEachRowOfTile(nextTiles_[i], heldRows_[nextTiles_[i]], [&](int32_t index, int32_t column, int32_t y) {
            forEachBit(next_[index] & current_[index], [&](int32_t bit) {
                const int32_t position = y * columns_ + 64 * column + bit;
                if (ages[position] > oldestSurvivingAge) bursting_.push_back(position);
            });
        });
    if (bursting_.empty()) return 0;
    std::sort(bursting_.begin(), bursting_.end());
    const auto livesByScan = [&](int32_t position) {
        const int32_t x = position % columns_, y = position / columns_;
        return bitAt(next_, x, y) && ages[position] <= oldestSurvivingAge;
    };
    const auto diesByScan = [&](int32_t position) {
        return dyingAt(nextDying_, position % columns_, position / columns_);
    };
    for (const int32_t parent : bursting_) {
        const int32_t x = parent % columns_, y = parent / columns_;
        const int32_t count = livingNeighbours(x, y) + extraAt(parent);
        for (int32_t child = 0; child < count; ++child) {
            const auto [childX, childY] = childSpot(x, y, columns_, rows_, random);
            const int32_t position = childY * columns_ + childX;
            if (bitAt(children_, childX, childY)) continue;
            const bool scanLives = livesByScan(position);
            if ((scanLives || diesByScan(position)) && position < parent) continue;
            setBit(children_, position, true);
            (scanLives ? doubled_ : childPositions_).push_back(position);
        }
    }
    for (const int32_t position : doubled_) setBit(children_, position, false);
    // What each change takes from its group's share.
    uint64_t lacked = 0;
    const auto change = [&](int32_t position, auto edit) {
        const int32_t x = position % columns_, y = position / columns_;
        if (keepsFingerprint_) lacked += shareOfGroupAt(x, y);
        edit();
        if (keepsFingerprint_) lacked -= shareOfGroupAt(x, y);
    };
    for (const int32_t parent : bursting_) change(parent, [&] { setBit(next_, parent, false); });
    for (const int32_t position : childPositions_) {
        setBit(children_, position, false);
        takeWrittenRow(position % columns_, position / columns_);
        change(position, [&] {
            setBit(next_, position, true);
            clearDying(nextDying_, position);
        });
    }
    return lacked;
}

// One tile's part of commit, the planes of dying states left out when none is held.
template <bool withDying>
__attribute__((always_inline)) inline int32_t BitTiles::commitTile(int32_t tile, int32_t burstAge, int32_t* ages,
                                                                   uint64_t& print) {
    // Locals, so that stores into the ages cannot make the compiler reload them.
    const int32_t columns = columns_, planes = planes_, words = words_, wordsPerRow = wordsPerRow_;
    const bool keepsAges = keepsAges_, keepsFingerprint = keepsFingerprint_;
    uint64_t* const current = current_;
    const uint64_t* const next = next_;
    const int32_t tileRow = tileRowOf(tile), top = tileRow * tileHeight, column = columnOfTile(tile);
    const int32_t eastBit = column == wordsPerRow_ - 1 ? (columns_ - 1) % 64 : 63;
    uint32_t changedRows = 0, westRows = 0, eastRows = 0, heldRows = 0, dyingRows = 0;
    uint64_t heldColumns = 0;
    int32_t living = 0;
    const bool sparse = livingInTile_[tile] <= sparseCells;
    for (uint32_t rows = stepping_[tile] | heldRows_[tile]; rows != 0; rows &= rows - 1) {
        const int32_t row = __builtin_ctz(rows), y = top + row, index = y * wordsPerRow + column;
        const uint64_t before = current[index], after = next[index];
        uint64_t dyingAfter = 0, dying = 0;
        if (withDying) {
            for (int32_t plane = 0; plane < planes; ++plane) {
                dying |= dying_[plane * words + index];
                dyingAfter |= nextDying_[plane * words + index];
                dying_[plane * words + index] = nextDying_[plane * words + index];
            }
            dying |= dyingAfter;
        }
        const uint64_t touched = before | after | dying;
        if (touched == 0) continue;  // stepped beside a change, and empty still
        if (keepsFingerprint && (after | dyingAfter) != 0)
            print += shareOfWord(index, y * columns + 64 * column, after, dyingAfter, sparse);
        if (keepsAges)
            ageTouched<withDying>(ages + y * columns + 64 * column, {after, dyingAfter, touched, dying != 0},
                                  std::min(64, columns - 64 * column), sparse, burstAge);
        living += cellsIn(after);
        const uint64_t changed = before ^ after;
        changedRows |= uint32_t(changed != 0) << row;
        westRows |= uint32_t(changed & 1u) << row;
        eastRows |= uint32_t(changed >> eastBit & 1u) << row;
        heldRows |= uint32_t((after | dyingAfter) != 0) << row;
        heldColumns |= after | dyingAfter;
        dyingRows |= uint32_t(dying != 0) << row;
        current[index] = after;
    }
    heldRows_[tile] = uint16_t(heldRows);
    heldColumns_[tile] = heldColumns;
    livingInTile_[tile] = uint16_t(living);
    wakeAround(tileRow, column, changedRows);
    wakeAround(tileRow, wrap(column - 1, wordsPerRow_), westRows);
    wakeAround(tileRow, wrap(column + 1, wordsPerRow_), eastRows);
    if ((heldRows | dyingRows) != 0) wake(tile, dyingRows);
    return living;
}

// The next generation becomes the current one, the ages with it: a living
// cell a generation older (a child starts at 1), one gone at 0. A row with
// dying cells before or after is stepped again: they change every generation,
// and where the last one went a cell may be born.
int32_t BitTiles::commit(bool bursting, int32_t* ages, uint64_t& print) {
    const int32_t burstAge = burstAgeFor(bursting);
    int32_t living = 0;
    print = 0;
    for (int32_t i = 0; i < nextTileCount_; ++i) {
        if (!keepsAges_) leaveAgesBehind(nextTiles_[i]);
        living += planes_ == 0 ? commitTile<false>(nextTiles_[i], burstAge, ages, print)
                               : commitTile<true>(nextTiles_[i], burstAge, ages, print);
    }
    // A child may stand where the rule took a cell away, so that nothing seems
    // to change there while the rule would take it away again.
    for (const int32_t position : childPositions_) {
        ages[position] = 1;
        wake(tileOfPosition(position), 1u << (position / columns_ % tileHeight));
    }
    // Where counts were off, the next generation reads them as they are again.
    for (const auto& extra : extras_) wake(tileOfPosition(extra.first), 1u << (extra.first / columns_ % tileHeight));
    return living;
}

// A position placed twice counts once more for each of its neighbours in the
// next generation.
void BitTiles::takeDoubledPlacements() {
    extras_.clear();
    for (const int32_t position : doubled_) {
        const int32_t x = position % columns_, y = position / columns_;
        for (int32_t dy = -1; dy <= 1; ++dy)
            for (int32_t dx = -1; dx <= 1; ++dx) {
                if (dx == 0 && dy == 0) continue;
                const int32_t nx = wrap(x + dx, columns_), ny = wrap(y + dy, rows_);
                extras_.push_back({ny * columns_ + nx, 1});
            }
    }
    std::sort(extras_.begin(), extras_.end());
    size_t kept = 0;
    for (size_t i = 0; i < extras_.size(); ++i) {
        if (kept > 0 && extras_[kept - 1].first == extras_[i].first)
            extras_[kept - 1].second += extras_[i].second;
        else
            extras_[kept++] = extras_[i];
    }
    extras_.resize(kept);
}

StepOutcome BitTiles::step(CellArrays& cells, const LifeRule& rule, bool bursting, RandomNumbers& random) {
    int32_t* const ages = cells.ages();
    if (rule != lastRule_) {
        // What was settled under the last rule may not be under this one.
        forEachTile([&](int32_t tile) { wakeAll(tile); });
        lastRule_ = rule;
    }
    // The dying states held may need more planes than the rule's.
    planes_ = std::max(planes_, planesFor(rule.states));
    chooseTiles();
    const Placing placing(rule);
    for (int32_t i = 0; i < nextTileCount_; ++i) stepTile(nextTiles_[i], rule, placing);
    applyExtras(rule);
    // The fingerprint is of the scan's colony, before the fifth rule.
    const uint64_t lackedByCommit = placeChildren(bursting, random, ages);
    uint64_t print = 0;
    const int32_t living = commit(bursting, ages, print);
    planes_ = planesFor(rule.states);
    const int32_t placedTwice = int32_t(doubled_.size());
    takeDoubledPlacements();
    return {living + placedTwice, print + lackedByCommit};
}
