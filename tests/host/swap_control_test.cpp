#include "graphics/swap_control.h"

#include <gtest/gtest.h>

namespace {

TEST(ExtensionListed, MatchesWholeNamesOnly) {
    const char* list = "WGL_ARB_pixel_format WGL_EXT_swap_control_tear WGL_EXT_swap_control WGL_X";
    EXPECT_TRUE(extensionListed(list, "WGL_EXT_swap_control"));
    EXPECT_TRUE(extensionListed(list, "WGL_ARB_pixel_format"));
    EXPECT_TRUE(extensionListed(list, "WGL_X"));
    EXPECT_FALSE(extensionListed("WGL_EXT_swap_control_tear", "WGL_EXT_swap_control"));
    EXPECT_FALSE(extensionListed("XWGL_EXT_swap_control", "WGL_EXT_swap_control"));
    EXPECT_FALSE(extensionListed("", "WGL_EXT_swap_control"));
    EXPECT_FALSE(extensionListed(nullptr, "WGL_EXT_swap_control"));
    EXPECT_FALSE(extensionListed(list, ""));
}

TEST(SwapIntervalFor, WaitsForTheDisplayOnlyWhereThatIsNoFasterThanTheTarget) {
    struct Case {
        float frameInterval;
        int32_t refreshRate;
        int32_t swapInterval;
    };
    const Case cases[] = {
        {1.0f / 60, 60, 1}, {1.0f / 60, 59, 1}, {1.0f / 30, 60, 1}, {0.1f, 144, 1},
        {0.01f, 60, 0},     {1.0f / 60, 50, 0}, {0.0f, 60, 0},   // faster than the display, unpaced
        {1.0f / 60, 1, -1}, {1.0f / 60, 0, -1}, {0.1f, -5, -1},  // the driver's default refresh
    };
    for (const Case& c : cases)
        EXPECT_EQ(swapIntervalFor(c.frameInterval, c.refreshRate), c.swapInterval)
            << c.frameInterval << " s at " << c.refreshRate << " Hz";
}

}  // namespace
