#include "life/cell_batch.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(CellBatch, HoldsEachLivingCellInScanOrderWithItsAgesColourAsBytes) {
    LifeGrid grid;
    grid.setLayout({6, 4, 8.0f, 4.0f});
    ASSERT_TRUE(grid.allocate());
    for (int32_t age = 0; age < colourRampSize; ++age)
        grid.colourRamp[age] = {float(age) / 49.0f, 1.0f - float(age) / 49.0f, 0.5f, 1.0f};
    grid.placeCell(grid.ages, grid.neighbourCounts, 4, 3, 1);
    grid.placeCell(grid.ages, grid.neighbourCounts, 1, 0, 49);
    grid.placeCell(grid.ages, grid.neighbourCounts, 5, 0, 75);  // past the ramp: its last colour

    CellBatch batch;
    batch.build(grid);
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

    // The next generation: fewer cells, the same arrays.
    const float* arrays = batch.positions();
    grid.ages[3 * 6 + 4] = 0;
    batch.build(grid);
    EXPECT_EQ(batch.count(), 2);
    EXPECT_EQ(batch.positions(), arrays);
}

TEST(CellBatch, AGridWithoutArraysOrCellsGivesAnEmptyBatch) {
    LifeGrid grid;
    CellBatch batch;
    batch.build(grid);
    EXPECT_EQ(batch.count(), 0);
    grid.setLayout({6, 4, 8.0f, 4.0f});
    ASSERT_TRUE(grid.allocate());
    batch.build(grid);
    EXPECT_EQ(batch.count(), 0);
}

TEST(CellColourBytes, RoundLikeAnEightBitFrameBuffer) {
    // Halves go to the even byte, as they do when OpenGL converts a float colour.
    const std::pair<float, int> cases[] = {{0.0f, 0},         {-0.5f, 0},          {1.0f, 255},        {2.0f, 255},
                                           {0.6f / 255, 1},   {0.49f / 255, 0},    {1.5f / 255, 2},    {0.5f / 255, 0},
                                           {54.5f / 255, 54}, {253.5f / 255, 254}, {254.4f / 255, 254}};
    for (auto [channel, byte] : cases) EXPECT_EQ(colourBytes({channel, 0, 0, 1}).red, byte) << channel;
}

}  // namespace
