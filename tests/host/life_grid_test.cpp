#include "life/life_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <vector>

namespace {

// A scripted random sequence; past its end it repeats `thenAlways`, or fails the
// test when that is negative (an unexpected draw).
struct ScriptedRandom {
    std::vector<int> numbers;
    size_t next = 0;
    int thenAlways = -1;
};
ScriptedRandom script;

int scriptedRandom() {
    if (script.next < script.numbers.size()) return script.numbers[script.next++];
    if (script.thenAlways < 0) ADD_FAILURE() << "unexpected random number drawn";
    return script.thenAlways < 0 ? 0 : script.thenAlways;
}

void scriptRandom(std::vector<int> numbers, int thenAlways = -1) { script = {std::move(numbers), 0, thenAlways}; }

using Cell = std::tuple<int32_t, int32_t, int32_t>;  // x, y, age

// Cells in scan order: rows bottom to top, each left to right.
std::vector<Cell> byRows(std::vector<Cell> cells, const std::vector<Cell>& more = {}) {
    cells.insert(cells.end(), more.begin(), more.end());
    std::sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) {
        return std::tie(std::get<1>(a), std::get<0>(a)) < std::tie(std::get<1>(b), std::get<0>(b));
    });
    return cells;
}

std::vector<Cell> withAge(std::vector<Cell> cells, int32_t age) {
    for (Cell& cell : cells) std::get<2>(cell) = age;
    return cells;
}

class LifeGridTest : public testing::Test {
protected:
    void SetUp() override { scriptRandom({}); }

    void start(int32_t columns, int32_t rows) {
        grid.setLayout({columns, rows, 4.0f, 2.0f});
        ASSERT_TRUE(grid.allocate());
    }
    int32_t index(int32_t x, int32_t y) const { return y * grid.columns + x; }
    void place(int32_t x, int32_t y, int32_t age = 1) { grid.placeCell(grid.ages, grid.neighbourCounts, x, y, age); }
    void placeAll(const std::vector<Cell>& cells) {
        for (const Cell& cell : cells) place(std::get<0>(cell), std::get<1>(cell), std::get<2>(cell));
    }
    // A cell as the rules see it, with a neighbour count of the test's choosing.
    void craft(int32_t x, int32_t y, int32_t age, int32_t neighbours) {
        grid.ages[index(x, y)] = age;
        grid.neighbourCounts[index(x, y)] = neighbours;
    }
    // Cells of age 5 with two neighbours each along row y, from x = 0: survivors
    // that keep a generation above the reseed limit.
    void craftSurvivors(int32_t y, int32_t count) {
        for (int32_t x = 0; x < count; ++x) craft(x, y, 5, 2);
    }

    std::vector<Cell> liveCells() const {
        std::vector<Cell> cells;
        for (int32_t y = 0; y < grid.rows; ++y)
            for (int32_t x = 0; x < grid.columns; ++x)
                if (grid.ages[index(x, y)] > 0) cells.emplace_back(x, y, grid.ages[index(x, y)]);
        return cells;
    }
    std::vector<Cell> liveCellsIn(int32_t left, int32_t bottom, int32_t right, int32_t top) const {
        std::vector<Cell> cells = liveCells();
        cells.erase(std::remove_if(cells.begin(), cells.end(),
                                   [&](const Cell& c) {
                                       return std::get<0>(c) < left || std::get<0>(c) > right ||
                                              std::get<1>(c) < bottom || std::get<1>(c) > top;
                                   }),
                    cells.end());
        return cells;
    }
    // The counts that looking at the neighbours would give.
    void expectCountsMatchTheCells() const {
        for (int32_t y = 0; y < grid.rows; ++y)
            for (int32_t x = 0; x < grid.columns; ++x) {
                int32_t live = 0;
                for (int32_t dy = -1; dy <= 1; ++dy)
                    for (int32_t dx = -1; dx <= 1; ++dx) {
                        if (dx == 0 && dy == 0) continue;
                        int32_t nx = (x + dx + grid.columns) % grid.columns;
                        int32_t ny = (y + dy + grid.rows) % grid.rows;
                        live += grid.ages[index(nx, ny)] > 0;
                    }
                ASSERT_EQ(grid.neighbourCounts[index(x, y)], live) << "at " << x << ", " << y;
            }
    }
    void expectNextGenerationCleared() const {
        for (int32_t i = 0; i < grid.cellCount; ++i) {
            ASSERT_EQ(grid.nextAges[i], 0);
            ASSERT_EQ(grid.nextNeighbourCounts[i], 0);
        }
    }

    LifeGrid grid;
};

TEST(GridLayout, SizesFollowTheSettingAndTheWindowWidth) {
    struct Case {
        int32_t effectSize;
        int32_t width;
        bool preview;
        int32_t columns;
        int32_t rows;
        float cellSize;
        float holeSize;
    };
    const Case cases[] = {
        {0, 800, false, 200, 150, 6, 4},   // exactly 4 px per column: not reduced by 3
        {25, 640, false, 151, 113, 2, 0},  // both round to 2: no hole
        {50, 1024, false, 102, 76, 8, 4},
        {50, 800, false, 102, 76, 6, 4},
        {50, 640, false, 102, 76, 4, 2},
        {75, 1920, false, 53, 39, 34, 18},
        {90, 1024, false, 23, 17, 42, 22},
        {99, 1024, false, 5, 4, 202, 102},   // rows 3 raised to 4
        {100, 1024, false, 4, 4, 254, 128},  // columns and rows raised to 4
        {50, 0, false, 102, 76, 2, 0},
        // Damaged registry values are taken as the nearest end of 0 to 100.
        {-1000, 800, false, 200, 150, 6, 4},
        {-5, 800, false, 200, 150, 6, 4},
        {100000, 1024, false, 4, 4, 254, 128},
        {INT32_MIN, 800, false, 200, 150, 6, 4},
        {INT32_MAX, 1024, false, 4, 4, 254, 128},
        // The display-properties miniature always has the same small grid.
        {50, 152, true, 40, 30, 4, 2},
        {0, 1920, true, 40, 30, 4, 2},
        {100000, 152, true, 40, 30, 4, 2},
    };
    for (const Case& c : cases) {
        GridLayout layout = gridLayout(c.effectSize, c.width, c.preview);
        SCOPED_TRACE(testing::Message() << "effectSize " << c.effectSize << ", width " << c.width);
        EXPECT_EQ(layout.columns, c.columns);
        EXPECT_EQ(layout.rows, c.rows);
        EXPECT_EQ(layout.cellSize, c.cellSize);
        EXPECT_EQ(layout.holeSize, c.holeSize);
    }
}

TEST(GridLayout, StepIntervalFollowsTheSpeedWithinItsRange) {
    const std::pair<int32_t, float> cases[] = {{0, 0.1f},  {50, 0.05f},    {100, 0.0f},
                                               {-5, 0.1f}, {100000, 0.0f}, {INT32_MIN, 0.1f}};
    for (const auto& [speed, interval] : cases) EXPECT_FLOAT_EQ(stepIntervalFor(speed), interval) << speed;
}

TEST_F(LifeGridTest, ABlinkerOscillatesAndBlocksStayStillWhileAgeing) {
    start(16, 16);
    const std::vector<Cell> blocks = {{1, 1, 1},   {2, 1, 1},   {1, 2, 1},   {2, 2, 1},     // bottom left
                                      {11, 1, 1},  {12, 1, 1},  {11, 2, 1},  {12, 2, 1},    // bottom right
                                      {1, 11, 1},  {2, 11, 1},  {1, 12, 1},  {2, 12, 1},    // top left
                                      {11, 11, 1}, {12, 11, 1}, {11, 12, 1}, {12, 12, 1}};  // top right
    placeAll(blocks);
    placeAll({{6, 7, 1}, {7, 7, 1}, {8, 7, 1}});

    EXPECT_FALSE(grid.computeGeneration(scriptedRandom));
    EXPECT_EQ(grid.placedCount, 16 + 3);
    EXPECT_EQ(liveCells(), byRows(withAge(blocks, 2), {{7, 6, 1}, {7, 7, 2}, {7, 8, 1}}));
    expectCountsMatchTheCells();
    expectNextGenerationCleared();

    EXPECT_FALSE(grid.computeGeneration(scriptedRandom));
    EXPECT_EQ(liveCells(), byRows(withAge(blocks, 3), {{6, 7, 1}, {7, 7, 3}, {8, 7, 1}}));
    expectCountsMatchTheCells();
}

TEST_F(LifeGridTest, AGliderCrossesTheRightAndTopEdgesKeepingShapeAndAges) {
    start(20, 20);
    // Three blocks off the glider's diagonal keep every generation above the reseed limit.
    placeAll({{1, 10, 1},
              {2, 10, 1},
              {1, 11, 1},
              {2, 11, 1},
              {10, 1, 1},
              {11, 1, 1},
              {10, 2, 1},
              {11, 2, 1},
              {5, 16, 1},
              {6, 16, 1},
              {5, 17, 1},
              {6, 17, 1}});
    // Moves one column right and one row up every four generations.
    placeAll({{15, 14, 1}, {16, 15, 1}, {14, 16, 1}, {15, 16, 1}, {16, 16, 1}});

    for (int generation = 0; generation < 4; ++generation) ASSERT_FALSE(grid.computeGeneration(scriptedRandom));
    const std::vector<Cell> before = liveCellsIn(13, 13, 18, 18);
    ASSERT_EQ(before.size(), 5u);

    const int32_t shift = 8;  // far enough to wrap past both edges
    for (int generation = 0; generation < 4 * shift; ++generation) ASSERT_FALSE(grid.computeGeneration(scriptedRandom));
    std::vector<Cell> moved;
    for (const Cell& cell : before)
        moved.emplace_back((std::get<0>(cell) + shift) % 20, (std::get<1>(cell) + shift) % 20, std::get<2>(cell));
    EXPECT_EQ(liveCellsIn(0, 0, 6, 6), byRows(moved));
    EXPECT_EQ(liveCells().size(), 12u + 5u);
    expectCountsMatchTheCells();
}

TEST_F(LifeGridTest, AnOldCellSplitsIntoChildrenAtTheDrawnOffsets) {
    start(20, 16);
    craftSurvivors(15, 16);
    craft(0, 5, 61, 3);
    // Offsets are draw % 6 - 3, x first: (-3, 0) wraps to column 17, (+2, -3),
    // then (-3, 0) again onto the first child's spot, which is taken.
    scriptRandom({0, 3, 11, 0, 6, 3});

    EXPECT_FALSE(grid.computeGeneration(scriptedRandom));
    EXPECT_EQ(script.next, 6u);
    EXPECT_EQ(liveCellsIn(0, 0, 19, 14), (std::vector<Cell>{{2, 2, 1}, {17, 5, 1}}));
    EXPECT_EQ(grid.placedCount, 16 + 2);
}

TEST_F(LifeGridTest, ChildrenMeetTheNextGenerationAsTheScanHasLeftIt) {
    start(20, 16);
    craftSurvivors(15, 16);
    craft(3, 5, 7, 2);   // scanned before the old cell: its spot is taken when the child comes
    craft(5, 5, 61, 2);  // its children go to (3, 5) and (6, 5)
    craft(6, 5, 9, 2);   // scanned after: placed again over the child
    scriptRandom({1, 3, 4, 3});

    EXPECT_FALSE(grid.computeGeneration(scriptedRandom));
    EXPECT_EQ(liveCellsIn(0, 0, 19, 14), (std::vector<Cell>{{3, 5, 8}, {6, 5, 10}}));
    EXPECT_EQ(grid.placedCount, 16 + 3);  // the child and the survivor on one spot count twice
    EXPECT_EQ(grid.neighbourCounts[index(7, 5)], 2);
    EXPECT_EQ(grid.neighbourCounts[index(6, 6)], 2);
    EXPECT_EQ(grid.neighbourCounts[index(4, 5)], 1);
}

TEST_F(LifeGridTest, TheRulesDecideEachPositionByAgeAndNeighbours) {
    struct Case {
        int32_t age;
        int32_t neighbours;
        int32_t nextAge;
    };
    const Case cases[] = {
        {0, 3, 1},  {0, 2, 0},  {0, 4, 0},    // birth on exactly three
        {1, 1, 0},  {1, 4, 0},  {8, 0, 0},    // loneliness, overcrowding
        {1, 2, 2},  {8, 3, 9},  {60, 2, 61},  // survival ages the cell
        {61, 1, 0}, {61, 4, 0},               // an old cell that dies plainly has no children
    };
    for (const Case& c : cases) {
        start(20, 16);
        craftSurvivors(15, 16);
        craft(10, 5, c.age, c.neighbours);
        scriptRandom({});
        EXPECT_FALSE(grid.computeGeneration(scriptedRandom));
        EXPECT_EQ(grid.ages[index(10, 5)], c.nextAge) << "age " << c.age << ", neighbours " << c.neighbours;
    }
}

TEST_F(LifeGridTest, FifteenPlacementsReseedWhileSixteenDoNot) {
    for (int32_t survivors : {15, 16}) {
        SCOPED_TRACE(survivors);
        start(20, 16);
        craftSurvivors(8, survivors);
        // Seeding: 160 + 320 % 160 attempts at (3, 2), (4, 2), then (0, 0) and 157
        // times lost on it.
        scriptRandom({320, 3, 2, 4, 2}, 0);

        const bool reseeded = grid.computeGeneration(scriptedRandom);
        EXPECT_EQ(reseeded, survivors == 15);
        for (int32_t x = 0; x < survivors; ++x) EXPECT_EQ(grid.ages[index(x, 8)], 6);
        std::vector<Cell> seeded = liveCellsIn(0, 0, 19, 7);
        if (reseeded) {
            EXPECT_EQ(seeded, (std::vector<Cell>{{0, 0, 1}, {3, 2, 1}, {4, 2, 1}}));
            EXPECT_EQ(grid.placedCount, 3);
            EXPECT_EQ(script.next, 5u);
        } else {
            EXPECT_TRUE(seeded.empty());
            EXPECT_EQ(grid.placedCount, 16);
            EXPECT_EQ(script.next, 0u);
        }
        expectCountsMatchTheCells();
    }
}

TEST_F(LifeGridTest, SeedingMakesHalfToAllAttemptsAndKeepsLivingCells) {
    start(4, 4);
    place(1, 1, 9);
    // 8 + 11 % 8 = 11 attempts; (1, 1) is taken and (2, 3) comes twice.
    scriptRandom({11, 0, 0, 5, 1, 2, 3, 6, 3, 1, 2, 3, 0, 7, 7, 0, 1, 1, 0, 2, 2, 0, 3});
    grid.seedColony(scriptedRandom);
    EXPECT_EQ(script.next, script.numbers.size());
    EXPECT_EQ(liveCells(), (std::vector<Cell>{{0, 0, 1},
                                              {1, 0, 1},
                                              {3, 0, 1},
                                              {0, 1, 1},
                                              {1, 1, 9},
                                              {1, 2, 1},
                                              {2, 2, 1},
                                              {0, 3, 1},
                                              {2, 3, 1},
                                              {3, 3, 1}}));
    EXPECT_EQ(grid.placedCount, 9);
    expectCountsMatchTheCells();
}

TEST_F(LifeGridTest, TheColourRampRunsYoungToMidToAlmostOld) {
    int32_t young = 0x0000FFFF, mid = 0x000000FF, old = 0x00FF0000;
    grid.buildColours(young, mid, old, false, scriptedRandom);
    EXPECT_EQ(young, 0x0000FFFF);
    struct Entry {
        int32_t age;
        RgbaColour colour;
    };
    const Entry entries[] = {
        {0, {1.0f, 1.0f, 0.0f, 1.0f}},  {1, {1.0f, 0.9f, 0.0f, 1.0f}},      {10, {1.0f, 0.0f, 0.0f, 1.0f}},
        {30, {0.5f, 0.0f, 0.5f, 1.0f}}, {49, {0.025f, 0.0f, 0.975f, 1.0f}},
    };
    for (const Entry& e : entries) {
        const RgbaColour& c = grid.colourRamp[e.age];
        EXPECT_NEAR(c.red, e.colour.red, 1e-6) << e.age;
        EXPECT_NEAR(c.green, e.colour.green, 1e-6) << e.age;
        EXPECT_NEAR(c.blue, e.colour.blue, 1e-6) << e.age;
        EXPECT_EQ(c.alpha, 1.0f) << e.age;
    }
    EXPECT_EQ(grid.colourRamp[10].red, 1.0f);  // exactly the mid colour
    EXPECT_EQ(&grid.colourForAge(61), &grid.colourRamp[49]);
    EXPECT_EQ(&grid.colourForAge(49), &grid.colourRamp[49]);
}

TEST_F(LifeGridTest, RandomColoursDrawGreenBlueRedForEachStage) {
    int32_t young = 0, mid = 0, old = 0;
    scriptRandom({1, 2, 3, 4, 5, 6, 7, 8, 264});
    grid.buildColours(young, mid, old, true, scriptedRandom);
    EXPECT_EQ(young, 0x00020103);
    EXPECT_EQ(mid, 0x00050406);
    EXPECT_EQ(old, 0x00080709);  // 264 % 255
    EXPECT_FLOAT_EQ(grid.colourRamp[0].red, 3 / 255.0f);
    EXPECT_FLOAT_EQ(grid.colourRamp[0].green, 1 / 255.0f);
    EXPECT_FLOAT_EQ(grid.colourRamp[0].blue, 2 / 255.0f);
}

// The rules written out plainly, position by position, to hold the grid's
// faster scan to over many generations.
struct PlainColony {
    int32_t columns, rows, placed = 0;
    std::vector<int32_t> ages, counts, nextAges, nextCounts;

    PlainColony(int32_t c, int32_t r)
        : columns(c),
          rows(r),
          ages(size_t(c * r)),
          counts(size_t(c * r)),
          nextAges(size_t(c * r)),
          nextCounts(size_t(c * r)) {}
    void place(std::vector<int32_t>& targetAges, std::vector<int32_t>& targetCounts, int32_t x, int32_t y,
               int32_t age) {
        for (int32_t dy = -1; dy <= 1; ++dy)
            for (int32_t dx = -1; dx <= 1; ++dx)
                if (dx != 0 || dy != 0)
                    ++targetCounts[size_t((y + dy + rows) % rows * columns + (x + dx + columns) % columns)];
        targetAges[size_t(y * columns + x)] = age;
        ++placed;
    }
    void generation(RandomNumbers random) {
        placed = 0;
        for (int32_t y = 0; y < rows; ++y)
            for (int32_t x = 0; x < columns; ++x) {
                const int32_t n = counts[size_t(y * columns + x)], a = ages[size_t(y * columns + x)];
                if (a <= 0) {
                    if (n == 3) place(nextAges, nextCounts, x, y, 1);
                } else if (n == 2 || n == 3) {
                    if (a <= 60) {
                        place(nextAges, nextCounts, x, y, a + 1);
                        continue;
                    }
                    for (int32_t child = 0; child < n; ++child) {
                        const int32_t cx = (x + random() % 6 - 3 + columns) % columns;
                        const int32_t cy = (y + random() % 6 - 3 + rows) % rows;
                        if (nextAges[size_t(cy * columns + cx)] == 0) place(nextAges, nextCounts, cx, cy, 1);
                    }
                }
            }
        ages.swap(nextAges);
        counts.swap(nextCounts);
        std::fill(nextAges.begin(), nextAges.end(), 0);
        std::fill(nextCounts.begin(), nextCounts.end(), 0);
        if (placed <= 15) seed(random);
    }
    void seed(RandomNumbers random) {
        placed = 0;
        const int32_t n = columns * rows;
        for (int32_t attempts = n / 2 + random() % (n - n / 2); attempts > 0; --attempts) {
            const int32_t x = random() % columns;
            const int32_t y = random() % rows;
            if (ages[size_t(y * columns + x)] == 0) place(ages, counts, x, y, 1);
        }
    }
};

// A small generator of its own, restarted to replay one sequence on both.
uint32_t lcg = 1;
int lcgRandom() { return int((lcg = lcg * 1103515245u + 12345u) >> 16 & 0x7FFF); }

TEST_F(LifeGridTest, ManyGenerationsMatchThePlainRulesExactly) {
    int32_t oldCellsMet = 0, reseeds = 0;
    // 151 columns: runs of positions that end inside a row and rows that end inside a run.
    for (const auto& [columns, rows] : {std::pair{151, 37}, std::pair{4, 4}, std::pair{64, 9}}) {
        SCOPED_TRACE(testing::Message() << columns << " x " << rows);
        start(columns, rows);
        PlainColony plain(columns, rows);
        lcg = 7;
        grid.seedColony(lcgRandom);
        lcg = 7;
        plain.seed(lcgRandom);
        uint32_t plainLcg = lcg, gridLcg = lcg;
        for (int generation = 0; generation < 400; ++generation) {
            for (int32_t i = 0; i < grid.cellCount; ++i) oldCellsMet += grid.ages[i] > 60;
            lcg = gridLcg;
            reseeds += grid.computeGeneration(lcgRandom);
            gridLcg = lcg;
            lcg = plainLcg;
            plain.generation(lcgRandom);
            plainLcg = lcg;
            ASSERT_EQ(grid.placedCount, plain.placed) << "generation " << generation;
            ASSERT_EQ(std::vector<int32_t>(grid.ages, grid.ages + grid.cellCount), plain.ages) << generation;
            ASSERT_EQ(std::vector<int32_t>(grid.neighbourCounts, grid.neighbourCounts + grid.cellCount), plain.counts)
                << generation;
        }
    }
    EXPECT_GT(oldCellsMet, 0);  // the fifth rule took part
    EXPECT_GT(reseeds, 0);
}

// Fails the nth request for memory and records what is given back.
int obtainsLeft = 0;
std::vector<void*> released;
void* obtainUntilExhausted(size_t count, size_t size) { return obtainsLeft-- > 0 ? calloc(count, size) : nullptr; }
void recordRelease(void* block) {
    released.push_back(block);
    free(block);
}

TEST_F(LifeGridTest, AFailedArrayGivesBackThoseAlreadyObtained) {
    const GridMemoryCalls real = gridMemoryCalls;
    for (int obtained = 0; obtained < 4; ++obtained) {
        gridMemoryCalls = {obtainUntilExhausted, recordRelease};
        obtainsLeft = obtained;
        released.clear();
        grid.setLayout(gridLayout(0, 800, false));
        EXPECT_FALSE(grid.allocate()) << obtained;
        EXPECT_EQ(released.size(), size_t(obtained));
        EXPECT_EQ(grid.neighbourCounts, nullptr);
        EXPECT_EQ(grid.ages, nullptr);
        EXPECT_EQ(grid.nextAges, nullptr);
        EXPECT_EQ(grid.nextNeighbourCounts, nullptr);
        EXPECT_FALSE(grid.computeGeneration(scriptedRandom));
    }
    gridMemoryCalls = real;
}

}  // namespace
