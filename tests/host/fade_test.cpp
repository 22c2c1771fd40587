/*
 * Checks the fade's opacity at chosen times, including the last instant before it is opaque and
 * times that are negative, infinite or not a number.
 */
#include "host/fade.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(Fade, OpacityRisesSixtyASecondUntilOpaque) {
    struct Case {
        double seconds;
        int32_t opacity;
    };
    // The values follow 1 + floor(60 * seconds), held to 0..255: 4.2 s gives 252 + 1 = 253.
    const Case cases[] = {
        {0.0, 1},          {0.01, 1},
        {0.1, 7},          {1.0, 61},
        {4.2, 253},        {254.0 / 60 - 1e-9, 254},
        {254.0 / 60, 255}, {5.0, 255},
        {1e12, 255},       {std::numeric_limits<double>::infinity(), 255},
        {-1.0, 0},         {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(fadeOpacity(c.seconds), c.opacity) << c.seconds;
}

}  // namespace
