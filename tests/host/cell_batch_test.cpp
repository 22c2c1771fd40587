#include "life/cell_batch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace {

TEST(CellBatch, HoldsEachLivingCellInScanOrderWithItsAgesColourAsBytes) {
    LifeGrid grid;
    ASSERT_TRUE(grid.allocate(6, 4));
    CellLook look;
    for (int32_t age = 0; age < colourRampSize; ++age)
        look.colourRamp[age] = {float(age) / 49.0f, 1.0f - float(age) / 49.0f, 0.5f, 1.0f};
    grid.placeCell(1, 0, 49);
    grid.placeCell(5, 0, 75);  // past the ramp: its last colour

    CellBatch batch;
    batch.build(grid, conwayRule, look, {});
    ASSERT_EQ(batch.count(), 2);
    const float* arrays = batch.positions();
    grid.placeCell(4, 3, 1);
    batch.build(grid, conwayRule, look, {});
    ASSERT_EQ(batch.count(), 3);
    const std::vector<float> positions(batch.positions(), batch.positions() + 6);
    EXPECT_EQ(positions, (std::vector<float>{1, 0, 5, 0, 4, 3}));
    const CellColour* colours = batch.colours();
    for (int i : {0, 1}) {
        EXPECT_EQ(colours[i].red, 255);
        EXPECT_EQ(colours[i].green, 0);
        EXPECT_EQ(colours[i].blue, 128);
        EXPECT_EQ(colours[i].alpha, 255);
    }
    EXPECT_EQ(colours[2].red, 5);  // 1/49 of 255 is 5.2
    EXPECT_EQ(colours[2].green, 250);

    EXPECT_EQ(batch.positions(), arrays);  // the next generation's cells, in the same arrays
}

TEST(CellBatch, AnImageHoldsEveryPositionRowByRowTheBackgroundWhereNoCellIs) {
    LifeGrid grid;
    ASSERT_TRUE(grid.allocate(4, 3));
    CellLook look;
    for (RgbaColour& colour : look.colourRamp) colour = {0.0f, 1.0f, 0.0f, 1.0f};  // green
    grid.placeCell(1, 0, 7);
    grid.placeDyingCell(3, 2, 2);  // state 2 of 3: half way from the newborn's green to the background
    CellBatch image;
    image.buildImage(grid, {countMask("2"), 0, Neighbourhood::moore, 3}, look, {0.0f, 0.0f, 1.0f, 1.0f});
    ASSERT_TRUE(image.isImage());
    ASSERT_EQ(image.count(), 12);
    const CellColour background = {0, 0, 255, 255}, living = {0, 255, 0, 255}, dying = {0, 128, 128, 255};
    for (int32_t i = 0; i < 12; ++i) {
        const CellColour expected = i == 1 ? living : i == 11 ? dying : background;
        const CellColour& got = image.colours()[i];
        EXPECT_EQ(std::vector<int>({got.red, got.green, got.blue, got.alpha}),
                  std::vector<int>({expected.red, expected.green, expected.blue, expected.alpha}))
            << "position " << i;
    }
    image.build(grid, conwayRule, look, {});
    EXPECT_FALSE(image.isImage());
    EXPECT_EQ(image.count(), 2) << "cells again, one by one";
}

TEST(CellBatch, AGridWithoutArraysOrCellsGivesAnEmptyBatch) {
    LifeGrid grid;
    const CellLook look;
    CellBatch batch;
    batch.build(grid, conwayRule, look, {});
    EXPECT_EQ(batch.count(), 0);
    ASSERT_TRUE(grid.allocate(6, 4));
    batch.build(grid, conwayRule, look, {});
    EXPECT_EQ(batch.count(), 0);
}

// A ramp whose newborn colour (age 1) is pure red, on a blue background.
CellLook redNewbornLook() {
    CellLook look;
    for (RgbaColour& colour : look.colourRamp) colour = {0.0f, 1.0f, 0.0f, 1.0f};
    look.colourRamp[1] = {1.0f, 0.0f, 0.0f, 1.0f};
    return look;
}
constexpr RgbaColour blue = {0.0f, 0.0f, 1.0f, 1.0f};

TEST(CellBatch, DyingCellsFadeFromTheNewbornsColourToTheBackgroundInScanOrderWithTheLiving) {
    struct Case {
        int32_t states;
        int32_t state;
        int red;
        int blue;
    };
    // Equal steps: states 2 .. C - 1 at 1/(C-1) .. (C-2)/(C-1) of the way.
    const Case cases[] = {{3, 2, 128, 128}, {4, 2, 170, 85},  {4, 3, 85, 170},
                          {8, 7, 36, 219},  {256, 2, 254, 1}, {256, 255, 1, 254}};
    const CellLook look = redNewbornLook();
    for (const Case& c : cases) {
        LifeGrid grid;
        ASSERT_TRUE(grid.allocate(6, 4));
        grid.placeCell(4, 0, 1);
        grid.placeDyingCell(2, 1, c.state);
        grid.placeCell(0, 2, 3);
        CellBatch batch;
        batch.build(grid, {countMask("2"), 0, Neighbourhood::moore, c.states}, look, blue);
        ASSERT_EQ(batch.count(), 3) << c.states;
        EXPECT_EQ(std::vector<float>(batch.positions(), batch.positions() + 6), (std::vector<float>{4, 0, 2, 1, 0, 2}));
        const CellColour* colours = batch.colours();
        EXPECT_EQ(colours[0].red, 255);
        EXPECT_EQ(colours[1].red, c.red) << c.states << " states, state " << c.state;
        EXPECT_EQ(colours[1].green, 0);
        EXPECT_EQ(colours[1].blue, c.blue) << c.states << " states, state " << c.state;
        EXPECT_EQ(colours[1].alpha, 255);
        EXPECT_EQ(colours[2].green, 255);  // age 3: the ramp's
    }
}

// Where the batch puts each cell of the grid, by its grid position.
using Position = std::pair<float, float>;
std::vector<Position> shownPositions(const LifeGrid& grid, const LifeRule& rule) {
    CellBatch batch;
    batch.build(grid, rule, CellLook(), {});
    std::vector<Position> shown;
    for (int32_t i = 0; i < batch.count(); ++i)
        shown.push_back({batch.positions()[2 * i], batch.positions()[2 * i + 1]});
    return shown;
}

TEST(CellBatch, AHexagonalRulesCellTouchesExactlyItsSixNeighboursOnScreen) {
    // Around (3, 2), north being the row above (y + 1): the hexagonal
    // neighbourhood leaves out the north-east (4, 3) and south-west (2, 1).
    const std::set<std::pair<int32_t, int32_t>> around = {{2, 3}, {3, 3}, {4, 3}, {2, 2},
                                                          {4, 2}, {2, 1}, {3, 1}, {4, 1}};
    const std::set<std::pair<int32_t, int32_t>> hexagonal = {{2, 3}, {3, 3}, {2, 2}, {4, 2}, {3, 1}, {4, 1}};
    LifeGrid grid;
    ASSERT_TRUE(grid.allocate(8, 6));
    grid.placeCell(3, 2);
    for (auto [x, y] : around) grid.placeCell(x, y);
    const std::vector<Position> shown =
        shownPositions(grid, {countMask("2"), countMask("34"), Neighbourhood::hexagonal});
    ASSERT_EQ(shown.size(), 9u);
    // In scan order, the centre in the middle.
    const std::vector<std::pair<int32_t, int32_t>> cells = {{2, 1}, {3, 1}, {4, 1}, {2, 2}, {3, 2},
                                                            {4, 2}, {2, 3}, {3, 3}, {4, 3}};
    const Position centre = shown[4];
    std::set<std::pair<int32_t, int32_t>> touching;
    for (size_t i = 0; i < cells.size(); ++i) {
        const float dx = std::fabs(shown[i].first - centre.first);
        const float dy = std::fabs(shown[i].second - centre.second);
        // Lattice neighbours: a cell either side in the row, or half a cell either side in the next rows.
        if ((dy == 0.0f && dx == 1.0f) || (dy == 1.0f && dx == 0.5f)) touching.insert(cells[i]);
    }
    EXPECT_EQ(touching, hexagonal);
}

TEST(CellBatch, HexagonalRowsShiftHalfACellEachAndWrapWithinTheColumns) {
    LifeGrid grid;
    ASSERT_TRUE(grid.allocate(6, 8));
    const std::pair<int32_t, int32_t> cells[] = {{0, 0}, {5, 1}, {4, 3}, {5, 4}, {1, 7}};
    for (auto [x, y] : cells) grid.placeCell(x, y);
    const std::vector<Position> hexagonal = {{0, 0}, {5.5f, 1}, {5.5f, 3}, {1, 4}, {4.5f, 7}};
    EXPECT_EQ(shownPositions(grid, {countMask("2"), countMask("34"), Neighbourhood::hexagonal, 3}), hexagonal);
    // Other neighbourhoods keep the square grid.
    const std::vector<Position> square = {{0, 0}, {5, 1}, {4, 3}, {5, 4}, {1, 7}};
    EXPECT_EQ(shownPositions(grid, {countMask("2"), countMask("34"), Neighbourhood::vonNeumann}), square);
    EXPECT_EQ(shownPositions(grid, {countMask("2"), countMask("34"), Neighbourhood::moore, 5}), square);
}

TEST(CellColourBytes, RoundLikeAnEightBitFrameBuffer) {
    // Halves go to the even byte, as they do when OpenGL converts a float colour.
    const std::pair<float, int> cases[] = {{0.0f, 0},         {-0.5f, 0},          {1.0f, 255},        {2.0f, 255},
                                           {0.6f / 255, 1},   {0.49f / 255, 0},    {1.5f / 255, 2},    {0.5f / 255, 0},
                                           {54.5f / 255, 54}, {253.5f / 255, 254}, {254.4f / 255, 254}};
    for (auto [channel, byte] : cases) EXPECT_EQ(colourBytes({channel, 0, 0, 1}).red, byte) << channel;
}

}  // namespace
