#include "life/colony_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// What a colony is checked for: where it lies in the window, the point sizes
// that show which width its grid was sized from, and whether it is the primary.
struct Expected {
    PixelRect area;
    float cellSize;
    float holeSize;
    bool primary;
    Viewport viewport;  // in a client area as high as the window
    bool overlapsEarlier = false;
};

struct LayoutCase {
    const char* name;
    MonitorList monitors;
    PixelRect window;
    std::vector<Expected> colonies;  // in drawing order
};

// At the default size setting every colony is 102 x 76; the point sizes follow
// each monitor's width: 1024 gives 8 and 4, 1280 gives 10 and 6, 1920 gives 16
// and 8, 2160 gives 20 and 10.
const LayoutCase layoutCases[] = {
    {"one monitor",
     {{{0, 0, 1920, 1080}, true}},
     {0, 0, 1920, 1080},
     {{{0, 0, 1920, 1080}, 16, 8, true, {0, 0, 1920, 1080}}}},
    {"two side by side of different sizes",
     {{{0, 0, 1920, 1080}, true}, {{1920, 0, 3200, 1024}, false}},
     {0, 0, 3200, 1080},
     {{{1920, 0, 3200, 1024}, 10, 6, false, {1920, 56, 1280, 1024}},
      {{0, 0, 1920, 1080}, 16, 8, true, {0, 0, 1920, 1080}}}},
    {"one left of the primary at negative x",
     {{{0, 0, 1920, 1080}, true}, {{-1280, 56, 0, 1080}, false}},
     {-1280, 0, 1920, 1080},
     {{{0, 56, 1280, 1080}, 10, 6, false, {0, 0, 1280, 1024}},
      {{1280, 0, 3200, 1080}, 16, 8, true, {1280, 0, 1920, 1080}}}},
    {"stacked, the other above the primary",
     {{{0, 0, 1024, 768}, true}, {{0, -1080, 1920, 0}, false}},
     {0, -1080, 1920, 768},
     {{{0, 0, 1920, 1080}, 16, 8, false, {0, 768, 1920, 1080}},
      {{0, 1080, 1024, 1848}, 8, 4, true, {0, 0, 1024, 768}}}},
    {"a portrait 2160 x 3840 beside a 1920 x 1080",
     {{{0, 0, 1920, 1080}, true}, {{1920, 0, 4080, 3840}, false}},
     {0, 0, 4080, 3840},
     {{{1920, 0, 4080, 3840}, 20, 10, false, {1920, 0, 2160, 3840}},
      {{0, 0, 1920, 1080}, 16, 8, true, {0, 2760, 1920, 1080}}}},
    {"heads stacked at one origin: the primary is drawn over the larger one",
     {{{0, 0, 1024, 768}, true}, {{0, 0, 1280, 1024}, false}},
     {0, 0, 1280, 1024},
     {{{0, 0, 1280, 1024}, 10, 6, false, {0, 0, 1280, 1024}},
      {{0, 0, 1024, 768}, 8, 4, true, {0, 256, 1024, 768}, true}}},
    {"the primary listed between two others: the others keep their order",
     {{{-1280, 0, 0, 1024}, false}, {{0, 0, 1920, 1080}, true}, {{1920, 0, 4080, 3840}, false}},
     {-1280, 0, 4080, 3840},
     {{{0, 0, 1280, 1024}, 10, 6, false, {0, 2816, 1280, 1024}},
      {{3200, 0, 5360, 3840}, 20, 10, false, {3200, 0, 2160, 3840}},
      {{1280, 0, 3200, 1080}, 16, 8, true, {1280, 2760, 1920, 1080}}}},
    {"no monitor named primary: the first listed is",
     {{{0, 0, 1280, 1024}, false}, {{1280, 0, 2304, 768}, false}},
     {0, 0, 2304, 1024},
     {{{1280, 0, 2304, 768}, 8, 4, false, {1280, 256, 1024, 768}},
      {{0, 0, 1280, 1024}, 10, 6, true, {0, 0, 1280, 1024}}}},
    {"monitors beyond the window are left out, those across its edge clipped",
     {{{0, 0, 1920, 1080}, true},
      {{1920, 0, 3840, 1080}, false},
      {{5000, 0, 6000, 800}, false},
      {{-100, 0, 0, 768}, false}},
     {0, 0, 2944, 1080},
     {{{1920, 0, 2944, 1080}, 8, 4, false, {1920, 0, 1024, 1080}},
      {{0, 0, 1920, 1080}, 16, 8, true, {0, 0, 1920, 1080}}}},
    {"no monitor shows the window: one colony covers it",
     {{{3000, 0, 4000, 800}, true}},
     {0, 0, 1280, 1024},
     {{{0, 0, 1280, 1024}, 10, 6, true, {0, 0, 1280, 1024}}}},
    {"the system lists no monitor", {}, {0, 0, 1024, 768}, {{{0, 0, 1024, 768}, 8, 4, true, {0, 0, 1024, 768}}}},
};

TEST(ColonyLayouts, OneColonyPerMonitorSizedFromThatMonitor) {
    for (const LayoutCase& c : layoutCases) {
        SCOPED_TRACE(c.name);
        const ColonyLayoutList layouts = colonyLayouts(c.monitors, c.window, 50, false);
        ASSERT_EQ(layouts.size(), c.colonies.size());
        for (size_t i = 0; i < layouts.size(); ++i) {
            const ColonyLayout& got = layouts[i];
            const Expected& want = c.colonies[i];
            SCOPED_TRACE(i);
            EXPECT_EQ(got.area, want.area)
                << got.area.left << ", " << got.area.top << ", " << got.area.right << ", " << got.area.bottom;
            EXPECT_EQ(got.grid.columns, 102);
            EXPECT_EQ(got.grid.rows, 76);
            EXPECT_EQ(got.grid.cellSize, want.cellSize);
            EXPECT_EQ(got.grid.holeSize, want.holeSize);
            EXPECT_EQ(got.primary, want.primary);
            EXPECT_EQ(got.overlapsEarlier, want.overlapsEarlier);
            const Viewport viewport = viewportFor(got.area, c.window.height());
            EXPECT_EQ(viewport.x, want.viewport.x);
            EXPECT_EQ(viewport.y, want.viewport.y);
            EXPECT_EQ(viewport.width, want.viewport.width);
            EXPECT_EQ(viewport.height, want.viewport.height);
        }
    }
}

TEST(ColonyLayouts, TheSizeSettingAndThePreviewApplyToEveryColony) {
    const MonitorList monitors = {{{0, 0, 1920, 1080}, true}, {{1920, 0, 3200, 1024}, false}};
    for (const ColonyLayout& layout : colonyLayouts(monitors, {0, 0, 3200, 1080}, 75, false)) {
        EXPECT_EQ(layout.grid.columns, 53);
        EXPECT_EQ(layout.grid.rows, 39);
    }
    // The miniature keeps its fixed small grid whatever the window.
    const ColonyLayoutList preview = colonyLayouts({{{0, 0, 152, 112}, true}}, {0, 0, 152, 112}, 0, true);
    ASSERT_EQ(preview.size(), 1u);
    EXPECT_EQ(preview[0].grid.columns, 40);
    EXPECT_EQ(preview[0].grid.rows, 30);
    EXPECT_EQ(preview[0].grid.cellSize, 4.0f);
    EXPECT_EQ(preview[0].grid.holeSize, 2.0f);
}

}  // namespace
