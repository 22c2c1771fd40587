#include "life/cell_look.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <utility>

#include "rules/rule_file.h"

#include "test_random.h"

namespace {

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

TEST(CellLook, TheColourRampRunsYoungToMidToAlmostOld) {
    CellLook look;
    ScriptedRandom random;
    int32_t young = 0x0000FFFF, mid = 0x000000FF, old = 0x00FF0000;
    look.buildColours(young, mid, old, false, random);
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
        const RgbaColour& c = look.colourRamp[e.age];
        EXPECT_NEAR(c.red, e.colour.red, 1e-6) << e.age;
        EXPECT_NEAR(c.green, e.colour.green, 1e-6) << e.age;
        EXPECT_NEAR(c.blue, e.colour.blue, 1e-6) << e.age;
        EXPECT_EQ(c.alpha, 1.0f) << e.age;
    }
    EXPECT_EQ(look.colourRamp[10].red, 1.0f);  // exactly the mid colour
    EXPECT_EQ(&look.colourForAge(61), &look.colourRamp[49]);
    EXPECT_EQ(&look.colourForAge(49), &look.colourRamp[49]);
}

TEST(CellLook, RandomColoursDrawGreenBlueRedForEachStage) {
    CellLook look;
    ScriptedRandom random;
    int32_t young = 0, mid = 0, old = 0;
    random.script({1, 2, 3, 4, 5, 6, 7, 8, 264});
    look.buildColours(young, mid, old, true, random);
    EXPECT_EQ(young, 0x00020103);
    EXPECT_EQ(mid, 0x00050406);
    EXPECT_EQ(old, 0x00080709);  // 264 % 255
    EXPECT_FLOAT_EQ(look.colourRamp[0].red, 3 / 255.0f);
    EXPECT_FLOAT_EQ(look.colourRamp[0].green, 1 / 255.0f);
    EXPECT_FLOAT_EQ(look.colourRamp[0].blue, 2 / 255.0f);
}

// A rule file's states in the colours its file gives, per state or as a
// gradient, state 1 at every age; the states it gives none, and every state of
// a file without colours, on the look's ramp. A Generations rule's dying
// cells keep their shade.
TEST(CellLook, ARuleFilesStatesTakeItsColoursElseTheirPlaceOnTheRamp) {
    CellLook look;
    for (int32_t age = 0; age < colourRampSize; ++age) look.colourRamp[age] = {float(age) / 49.0f, 0.0f, 1.0f, 1.0f};
    const RgbaColour background = {0.0f, 0.5f, 0.0f, 1.0f};
    const auto ramp = [&](int32_t age) { return look.colourRamp[age]; };
    const struct {
        const char* colours;
        int32_t age;  // below 0: the state 1 - age
        RgbaColour expected;
    } cases[] = {
        {"1 255 0 0\n3 0 0 255\n", 1, {1, 0, 0, 1}},
        {"1 255 0 0\n3 0 0 255\n", 30, {1, 0, 0, 1}},
        {"1 255 0 0\n3 0 0 255\n", -2, {0, 0, 1, 1}},
        {"1 255 0 0\n3 0 0 255\n", -1, ramp(17)},  // state 2 of 4, a third of the way
        {"0 0 0 255 255 255\n", 30, {0, 0, 0, 1}},
        {"0 0 0 255 255 255\n", -1, {0.5f, 0.5f, 0.5f, 1}},
        {"0 0 0 255 255 255\n", -2, {1, 1, 1, 1}},
        {"", 30, ramp(30)},
        {"", -1, ramp(17)},
        {"", -2, ramp(33)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "colours " << c.colours << ", age " << c.age);
        const std::string text = std::string("@RULE Four\n@TABLE\nn_states:4\nneighborhood:Moore\n") +
                                 (c.colours[0] != '\0' ? "@COLORS\n" : "") + c.colours;
        std::unique_ptr<CompiledRule> file;
        ASSERT_TRUE(readRuleFile(text.data(), text.size(), file).ok);
        const RgbaColour shown = look.cellColour(file->rule(), c.age, background);
        EXPECT_NEAR(shown.red, c.expected.red, 1.0f / 255);
        EXPECT_NEAR(shown.green, c.expected.green, 1.0f / 255);
        EXPECT_NEAR(shown.blue, c.expected.blue, 1.0f / 255);
    }
    const LifeRule briansBrain = {countMask("2"), 0, Neighbourhood::moore, 3};
    const RgbaColour dying = look.cellColour(briansBrain, -1, background),
                     expected = look.dyingColour(2, 3, background);
    EXPECT_EQ(std::memcmp(&dying, &expected, sizeof dying), 0);
    EXPECT_EQ(look.cellColour(briansBrain, 7, background).red, ramp(7).red);
}

}  // namespace
