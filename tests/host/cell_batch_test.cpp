#include "life/cell_batch.h"

#include <gtest/gtest.h>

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
    batch.build(grid, look);
    ASSERT_EQ(batch.count(), 2);
    const float* arrays = batch.positions();
    grid.placeCell(4, 3, 1);
    batch.build(grid, look);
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

TEST(CellBatch, AGridWithoutArraysOrCellsGivesAnEmptyBatch) {
    LifeGrid grid;
    const CellLook look;
    CellBatch batch;
    batch.build(grid, look);
    EXPECT_EQ(batch.count(), 0);
    ASSERT_TRUE(grid.allocate(6, 4));
    batch.build(grid, look);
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
