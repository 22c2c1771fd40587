#include "graphics/pixel_format.h"

#include <gtest/gtest.h>

namespace {

using namespace pixel_format_flags;

constexpr uint32_t window = supportOpenGl | drawToWindow | doubleBuffer;

PixelFormatRecord hardware(uint8_t colour, uint8_t depth) { return {window, typeRgba, colour, depth}; }
PixelFormatRecord generic(uint8_t colour, uint8_t depth) { return {window | genericFormat, typeRgba, colour, depth}; }

TEST(PixelFormat, ScoresPreferHardwareFarAbovePrecision) {
    struct Case {
        PixelFormatRecord format;
        int32_t score;
    };
    const Case cases[] = {
        {hardware(16, 16), 2048},
        {generic(32, 32), 88},  // 32-bit colour counts as 24
        {hardware(32, 24), 2072},
        {hardware(32, 16), 2056},
        {hardware(24, 24), 2068},  // 24-bit colour counts as 20
        {{window | genericFormat | genericAccelerated, typeRgba, 16, 16}, 1048},
        {generic(0, 0), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(pixelFormatScore(c.format), c.score);
}

TEST(PixelFormat, OnlyDoubleBufferedRgbaWindowFormatsWithOpenGlAreCandidates) {
    EXPECT_TRUE(isPixelFormatCandidate(hardware(32, 24)));
    EXPECT_FALSE(isPixelFormatCandidate({supportOpenGl | drawToWindow, typeRgba, 32, 32}));  // single-buffered
    EXPECT_FALSE(isPixelFormatCandidate({drawToWindow | doubleBuffer, typeRgba, 32, 32}));
    EXPECT_FALSE(isPixelFormatCandidate({supportOpenGl | doubleBuffer, typeRgba, 32, 32}));
    EXPECT_FALSE(isPixelFormatCandidate({window, 1, 32, 32}));  // colour index
}

int32_t choose(std::initializer_list<PixelFormatRecord> formats) {
    PixelFormatChoice choice;
    int32_t index = 1;
    for (const PixelFormatRecord& format : formats) choice.consider(index++, format);
    return choice.bestIndex;
}

TEST(PixelFormat, ChoiceKeepsTheBestAndTheLowestIndexAmongEquals) {
    EXPECT_EQ(choose({generic(32, 32), hardware(16, 16)}), 2);
    EXPECT_EQ(choose({hardware(32, 16), hardware(32, 24)}), 2);
    EXPECT_EQ(choose({hardware(32, 24), hardware(32, 24), hardware(32, 24)}), 1);
    EXPECT_EQ(choose({{supportOpenGl | drawToWindow, typeRgba, 32, 32}, generic(16, 0)}), 2);
    EXPECT_EQ(choose({{supportOpenGl | drawToWindow, typeRgba, 32, 32}}), 0);  // single-buffered never wins
    EXPECT_EQ(choose({generic(0, 0)}), 0);
    EXPECT_EQ(choose({}), 0);
}

}  // namespace
