#include "life/overlay_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(FrameRateCount, ShowsZeroUntilTheFirstPeriodEndsWithTheFrameThatEndsIt) {
    FrameRateCount count;
    for (double elapsed : {0.0, 0.5, 1.0}) {  // exactly one second does not end the period
        EXPECT_FALSE(count.countFrame(elapsed)) << elapsed;
        EXPECT_EQ(count.shownFrameRate, 0) << elapsed;
    }
    EXPECT_EQ(count.framesCounted, 3);

    EXPECT_TRUE(count.countFrame(1.001));
    EXPECT_EQ(count.shownFrameRate, 4) << "the frame that ends the period is counted in it";
    EXPECT_EQ(count.framesCounted, 0);

    // A long pause is still one period: the count is not divided by its length.
    EXPECT_FALSE(count.countFrame(0.2));
    EXPECT_TRUE(count.countFrame(7.5));
    EXPECT_EQ(count.shownFrameRate, 2);
}

TEST(FrameRateCount, SixtyFramesASecondShowAboutSixty) {
    // Frames exactly 1/60 s apart, the timer restarted whenever a period ends.
    FrameRateCount count;
    std::vector<int32_t> periods;
    int periodStart = 0;
    for (int frame = 0; frame < 60 * 4; ++frame) {
        if (count.countFrame((frame - periodStart) / 60.0)) {
            periods.push_back(count.shownFrameRate);
            periodStart = frame;
        }
    }
    // The first period holds the frame that started the timer, later ones begin
    // after the frame that ended the one before.
    EXPECT_EQ(periods, (std::vector<int32_t>{62, 61, 61}));
}

TEST(DateTimeLines, TheDateIsOnTopInEvenMinutes) {
    struct Case {
        int32_t minute;
        float dateY;
        float timeY;
    };
    for (const Case& c : {Case{6, 48, 47}, Case{0, 48, 47}, Case{5, 47, 48}, Case{59, 47, 48}}) {
        const DateTimeLines lines = dateTimeLines(c.minute);
        EXPECT_EQ(lines.dateY, c.dateY) << c.minute;
        EXPECT_EQ(lines.timeY, c.timeY) << c.minute;
    }
}

}  // namespace
