#include <gtest/gtest.h>

#include "config/renderer_check.h"

namespace {

TEST(RendererCheck, RunsOnTheFirstOpeningAndEveryFourth) {
    for (int32_t count = 1; count <= 13; ++count)
        EXPECT_EQ(rendererCheckDue(count), count == 1 || count == 4 || count == 8 || count == 12) << count;
}

}  // namespace
