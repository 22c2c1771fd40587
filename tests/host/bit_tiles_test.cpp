// The bit tiles against the step by positions, and which tiles they step.

#include "automaton/bit_tiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "automaton/life_grid.h"
#include "grid_look.h"
#include "rules/named_rules.h"
#include "test_random.h"

namespace {

std::vector<int32_t> agesOf(const LifeGrid& grid) { return {grid.ages(), grid.ages() + grid.cellCount()}; }
std::vector<int32_t> countsOf(const LifeGrid& grid) { return grid.neighbourCounts(); }

// Whether some position counts more neighbours than live around it: one
// placed twice, by a child and then by the scan.
bool countsExceedTheCells(const LifeGrid& grid) {
    const std::vector<int32_t> counts = grid.neighbourCounts();
    for (int32_t y = 0; y < grid.rows(); ++y)
        for (int32_t x = 0; x < grid.columns(); ++x)
            if (counts[size_t(y * grid.columns() + x)] > livingNeighbours(grid, x, y)) return true;
    return false;
}

struct Start {
    const char* name;
    int32_t columns, rows;
    bool soup;   // else a few scattered cells
    bool dying;  // with dying cells of states 2 to 40 among them
};

// A soup or scattered cells of random ages, then dying cells where there is room.
void sow(LifeGrid& grid, const Start& start, RandomNumbers& random) {
    if (start.soup) {
        grid.sprinkleSoup(random);
    } else {
        for (int32_t cell = 0; cell < start.columns * start.rows / 12; ++cell) {
            const int32_t x = random.next() % start.columns, y = random.next() % start.rows;
            grid.placeCell(x, y, 1 + random.next() % 80);
        }
    }
    if (!start.dying) return;
    for (int32_t cell = 0; cell < start.columns * start.rows / 16; ++cell) {
        const int32_t x = random.next() % start.columns, y = random.next() % start.rows;
        grid.placeDyingCell(x, y, 2 + random.next() % 39);
    }
}

// Two grids sown alike, one stepped by the tiles and one by positions, agree
// on every age, count, placement count and fingerprint, generation by
// generation; the rules change on the way, so that the counts go back and
// forth between the two, and so do the dying states.
TEST(BitTiles, StepExactlyAsTheScanDoes) {
    const std::vector<Start> starts = {{"smallest", 4, 4, true, false},
                                       {"odd", 5, 7, true, true},
                                       {"a word and one", 65, 4, true, false},
                                       {"one word", 64, 16, true, false},
                                       {"ragged", 131, 37, true, true},
                                       {"sparse ragged", 131, 37, false, false},
                                       {"sparse wide", 300, 70, false, true},
                                       {"saver's largest", 200, 150, true, false},
                                       {"sparse, many tiles", 400, 160, false, true}};
    const std::vector<std::vector<const char*>> ruleSeries = {{"B3/S23"},
                                                              {"B36/S23", "B3678/S34678"},
                                                              {"B2/S", "B3/S23"},
                                                              {"B1357/S1357", "B35678/S5678"},
                                                              {"B3/S23", "23/3/4", "B3/S23"},
                                                              {"B3/S23", "B2/S34H", "B3/S2-i34q", "B3/S23"},
                                                              {"345/2/4", "B2/S345"},
                                                              {"/2/3"},
                                                              {"B2/S345/C25", "23/3/4", "B2/S34H/C5", "2/2/200"}};
    int32_t generationsWithDoubles = 0;
    uint32_t seed = 1;
    for (const Start& start : starts)
        for (const std::vector<const char*>& rules : ruleSeries)
            for (const bool bursting : {true, false}) {
                SCOPED_TRACE(testing::Message() << start.name << " " << rules.front() << " ... bursting " << bursting);
                LcgRandom tiledRandom(++seed), scannedRandom(seed);
                LifeGrid tiled, scanned;
                ASSERT_TRUE(tiled.allocate(start.columns, start.rows));
                ASSERT_TRUE(scanned.allocate(start.columns, start.rows));
                sow(tiled, start, tiledRandom);
                sow(scanned, start, scannedRandom);
                const int32_t generations = 150;
                for (int32_t generation = 0; generation < generations; ++generation) {
                    const LifeRule rule = parseRule(rules[size_t(generation * rules.size() / generations)]).rule;
                    tiled.step(rule, bursting, tiledRandom);
                    scanned.stepBy(LifeGrid::EngineKind::byPositions, rule, bursting, scannedRandom);
                    ASSERT_EQ(tiled.holder() == LifeGrid::EngineKind::bitTiles, BitTiles().takes(rule))
                        << "generation " << generation;
                    ASSERT_EQ(agesOf(tiled), agesOf(scanned)) << "generation " << generation;
                    ASSERT_EQ(tiled.placedCount(), scanned.placedCount()) << "generation " << generation;
                    ASSERT_EQ(tiled.fingerprint(), scanned.fingerprint()) << "generation " << generation;
                    if (generation % 10 == 0 || generation + 1 == generations) {
                        ASSERT_EQ(countsOf(tiled), countsOf(scanned)) << "generation " << generation;
                        generationsWithDoubles += countsExceedTheCells(tiled);
                    }
                    ASSERT_EQ(tiledRandom.next(), scannedRandom.next()) << "generation " << generation;
                }
            }
    EXPECT_GT(generationsWithDoubles, 0);  // children placed twice took part
}

std::vector<int32_t> statesOf(const LifeGrid& grid) {
    std::vector<int32_t> states;
    for (int32_t y = 0; y < grid.rows(); ++y)
        for (int32_t x = 0; x < grid.columns(); ++x) states.push_back(grid.stateAt(x, y));
    return states;
}

bool sameBox(const CellRect& a, const CellRect& b) {
    return a.left == b.left && a.bottom == b.bottom && a.right == b.right && a.top == b.top;
}

// A grid whose tiles keep no ages steps as one that keeps them: the same
// states, placements, fingerprints and counts, under rules that the tiles
// step and others, with dying cells; when it hands the colony back, its
// living cells are at age 1 and its dying ones in their states. The box
// of the cells that the tiles give is exact.
TEST(BitTiles, WithoutAgesTheColonyIsTheSame) {
    const std::vector<Start> starts = {
        {"odd", 5, 7, true, true}, {"ragged", 131, 37, true, true}, {"sparse, many tiles", 400, 160, false, true}};
    const std::vector<const char*> rules = {"B3/S23", "23/3/4", "B2/S34H", "B36/S23"};
    uint32_t seed = 100;
    for (const Start& start : starts) {
        SCOPED_TRACE(start.name);
        LcgRandom agedRandom(++seed), unagedRandom(seed);
        LifeGrid aged, unaged;
        ASSERT_TRUE(aged.allocate(start.columns, start.rows));
        ASSERT_TRUE(unaged.allocate(start.columns, start.rows));
        unaged.setKeepsAges(false);
        sow(aged, start, agedRandom);
        sow(unaged, start, unagedRandom);
        const int32_t generations = 200;
        for (int32_t generation = 0; generation < generations; ++generation) {
            SCOPED_TRACE(testing::Message() << "generation " << generation);
            const LifeRule rule = parseRule(rules[size_t(generation * rules.size() / generations)]).rule;
            aged.step(rule, false, agedRandom);
            unaged.step(rule, false, unagedRandom);
            ASSERT_EQ(statesOf(unaged), statesOf(aged));
            ASSERT_EQ(unaged.placedCount(), aged.placedCount());
            ASSERT_EQ(unaged.fingerprint(), aged.fingerprint());
            const CellRect box = unaged.cellBoundsWithin({0, 0, start.columns - 1, start.rows - 1});
            if (unaged.holder() == LifeGrid::EngineKind::bitTiles && !box.empty())
                ASSERT_TRUE(sameBox(unaged.roughCellBounds(), box));
            if (generation % 20 != 0) continue;
            ASSERT_EQ(countsOf(unaged), countsOf(aged));
            if (unaged.holder() != LifeGrid::EngineKind::bitTiles) continue;
            unaged.editCells();
            const std::vector<int32_t> handedBack = agesOf(unaged), states = statesOf(aged);
            for (size_t i = 0; i < states.size(); ++i)
                ASSERT_EQ(handedBack[i], states[i] <= 1 ? states[i] : 1 - states[i]) << "position " << i;
        }
    }
}

// Ages kept again go on from where the grid without them left them.
TEST(BitTiles, AgesKeptAgainGoOnFromOne) {
    LifeGrid grid;
    LcgRandom random(7);
    ASSERT_TRUE(grid.allocate(64, 32));
    grid.setKeepsAges(false);
    for (auto [x, y] : {std::pair{10, 10}, {11, 10}, {10, 11}, {11, 11}}) grid.placeCell(x, y, 5);  // a block
    for (int32_t generation = 0; generation < 3; ++generation) grid.step(conwayRule, false, random);
    EXPECT_EQ(grid.ageAt(10, 10), 1);
    grid.setKeepsAges(true);
    EXPECT_EQ(grid.ageAt(10, 10), 1);
    for (int32_t generation = 0; generation < 3; ++generation) grid.step(conwayRule, false, random);
    EXPECT_EQ(grid.ageAt(10, 10), 4);
}

// A grid of 8 x 8 tiles with a glider.
class TileWaking : public testing::Test {
protected:
    static constexpr int32_t columns = 8 * 64, rows = 8 * BitTiles::tileHeight;

    void SetUp() override { ASSERT_TRUE(grid.allocate(columns, rows)); }
    // A glider heading up and to the right, its lowest left corner at (x, y).
    void placeGlider(int32_t x, int32_t y) {
        for (auto [dx, dy] : {std::pair{1, 0}, {2, 1}, {0, 2}, {1, 2}, {2, 2}})
            grid.placeCell((x + dx) % columns, (y + dy) % rows);
    }
    void step() { grid.step(conwayRule, false, random); }
    const BitTiles& tiles() const { return grid.bitTiles(); }
    // In tiles each way round the torus, from the nearest living cell's tile to this one.
    int32_t tilesBetweenTheCellsAnd(int32_t column, int32_t row) const {
        const auto apart = [](int32_t a, int32_t b, int32_t count) {
            const int32_t distance = a > b ? a - b : b - a;
            return distance < count - distance ? distance : count - distance;
        };
        int32_t nearest = 8;
        grid.forEachLiveCell([&](int32_t x, int32_t y, int32_t) {
            nearest = std::min(nearest, std::max(apart(x / 64, column, 8), apart(y / BitTiles::tileHeight, row, 8)));
        });
        return nearest;
    }
    int32_t livingCells() const {
        int32_t living = 0;
        grid.forEachLiveCell([&](int32_t, int32_t, int32_t) { ++living; });
        return living;
    }

    LifeGrid grid;
    LcgRandom random{1};
};

// A glider spans at most 2 x 2 tiles, whose changes step at most 4 x 4.
constexpr int32_t mostTilesAroundAGlider = 16;

TEST_F(TileWaking, AGliderWakesTheTilesItEntersAcrossEdgesAndCorners) {
    struct Crossing {
        const char* edge;
        int32_t x, y;         // where the glider starts
        int32_t column, row;  // a tile on its way, two or more tiles off round the edge
    };
    const std::vector<Crossing> crossings = {
        {"right", columns - 10, 40, 1, 7},
        {"top", 300, rows - 10, 5, 1},
        {"corner", columns - 10, rows - 10, 0, 1},
    };
    for (const Crossing& crossing : crossings) {
        SCOPED_TRACE(crossing.edge);
        grid.clear();
        placeGlider(crossing.x, crossing.y);
        bool woke = false, reached = false;
        // A tile is stepped when a tile next to it changed in the generation before.
        int32_t earlier = tilesBetweenTheCellsAnd(crossing.column, crossing.row), before = earlier;
        for (int32_t generation = 0; generation < 400; ++generation) {
            step();
            const int32_t after = tilesBetweenTheCellsAnd(crossing.column, crossing.row);
            const bool stepped = tiles().steppedTileAt(64 * crossing.column, BitTiles::tileHeight * crossing.row);
            if (std::min({earlier, before, after}) > 1) ASSERT_FALSE(stepped) << "generation " << generation;
            earlier = before;
            before = after;
            woke |= stepped;
            reached |= after == 0;
            ASSERT_EQ(livingCells(), 5) << generation;
            ASSERT_LE(tiles().steppedTileCount(), mostTilesAroundAGlider) << generation;
        }
        EXPECT_TRUE(woke);
        EXPECT_TRUE(reached);
    }
}

TEST_F(TileWaking, AChangeWakesTheNeighboursOnlyOfTheSidesAndCornersItTouches) {
    struct Blinker {
        const char* where;
        int32_t x, y;  // its middle cell
        int32_t tilesStepped;
    };
    const std::vector<Blinker> blinkers = {
        {"inside a tile", 32, 8, 1},
        {"across a side", 63, 8, 2},
        {"across the torus's corner", 0, 0, 4},
    };
    for (const Blinker& blinker : blinkers) {
        SCOPED_TRACE(blinker.where);
        grid.clear();
        for (int32_t dy : {-1, 0, 1}) grid.placeCell(blinker.x, (blinker.y + dy + rows) % rows);
        for (int32_t generation = 0; generation < 4; ++generation) {
            step();
            EXPECT_EQ(livingCells(), 3);
        }
        EXPECT_TRUE(tiles().steppedTileAt(blinker.x, blinker.y));
        EXPECT_EQ(tiles().steppedTileCount(), blinker.tilesStepped);
    }
}

TEST_F(TileWaking, TilesSleepWhenAColonyDiesOutAcrossTheCorner) {
    // A diagonal of three round the corner leaves its middle, which dies next.
    for (auto [x, y] : {std::pair{columns - 1, rows - 1}, {0, 0}, {1, 1}}) grid.placeCell(x, y);
    // A block far away lives on, ageing without its tile being stepped.
    for (auto [x, y] : {std::pair{300, 60}, {301, 60}, {300, 61}, {301, 61}}) grid.placeCell(x, y);
    step();
    EXPECT_EQ(livingCells(), 5);
    step();
    EXPECT_EQ(livingCells(), 4);
    for (auto [x, y] : {std::pair{0, 0}, {columns - 1, 0}, {0, rows - 1}, {columns - 1, rows - 1}})
        EXPECT_TRUE(tiles().steppedTileAt(x, y)) << "the corner tiles see the last cell go, at " << x << ", " << y;
    step();  // what was around the dead cells looks once more
    step();
    EXPECT_EQ(tiles().steppedTileCount(), 0);
    EXPECT_EQ(grid.ageAt(300, 60), 5);
    EXPECT_EQ(grid.placedCount(), 4);
}

// Dying cells change every generation: their tile is stepped while it holds
// them, and once more after the last is gone, for what they held back.
TEST_F(TileWaking, DyingCellsKeepTheirTileSteppedUntilTheLastIsGone) {
    const LifeRule rule = parseRule("23/3/25").rule;
    // Three cells of a block, still but for the birth that the dying cell in
    // the fourth spot holds back until it is gone, after 5 generations.
    for (auto [x, y] : {std::pair{100, 40}, {101, 40}, {100, 41}}) grid.placeCell(x, y);
    grid.placeDyingCell(101, 41, 20);
    grid.placeDyingCell(0, 0, 2);  // alone in the corner tile, gone after 23
    for (int32_t generation = 1; generation <= 30; ++generation) {
        grid.step(rule, false, random);
        EXPECT_EQ(grid.stateAt(101, 41), generation < 5 ? 20 + generation : generation == 5 ? 0 : 1) << generation;
        EXPECT_EQ(grid.stateAt(0, 0), generation < 23 ? 2 + generation : 0) << generation;
        if (generation == 1) continue;  // cells just taken in have the tiles around them stepped
        // The block's tile once more still, for the birth's change.
        EXPECT_EQ(tiles().steppedTileCount(), int32_t(generation <= 7) + int32_t(generation <= 24)) << generation;
        EXPECT_EQ(tiles().steppedTileAt(100, 40), generation <= 7) << generation;
    }
    EXPECT_EQ(livingCells(), 4);
}

// A child from a bursting cell in the next tile, on the spot of a cell that
// dies, leaves its tile looking as it was; the tile is stepped all the same.
TEST_F(TileWaking, AChildOnTheSpotOfACellThatDiesWakesItsTile) {
    // A block two rows into the second row of tiles, its oldest cell bursting
    // into three children, and a cell alone at the top of the first row.
    for (auto [x, y] : {std::pair{11, 18}, {10, 19}, {11, 19}}) grid.placeCell(x, y);
    grid.placeCell(10, 18, 61);
    grid.placeCell(10, 15, 5);
    ScriptedRandom children;
    children.script({3, 0, 3, 0, 3, 0});  // each three rows down from the parent, onto the lone cell
    grid.step(conwayRule, true, children);
    EXPECT_EQ(grid.ageAt(10, 15), 1);
    grid.step(conwayRule, true, children);
    EXPECT_EQ(grid.ageAt(10, 15), 0);
    EXPECT_EQ(livingCells(), 4);
}

}  // namespace
