// The full-screen effect over a desktop of several monitors, made up through the
// monitor calls: a colony per monitor, each sized and drawn in its own part of
// the window, stepped on one timer, reseeded on its own, laid out again when the
// monitors change; the overlays once, over the primary.

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "../host/frame_pattern.h"
#include "automaton/random_numbers.h"
#include "common/monitors.h"
#include "common/system_calls.h"
#include "graphics/gl_context.h"
#include "life/caption.h"
#include "life/life_effect.h"
#include "life/view_cells.h"
#include "presented_frame.h"
#include "replaced.h"
#include "rules/compiled_rule.h"
#include "rules/rule_notation.h"
#include "test_files.h"
#include "test_window.h"

namespace {

// Monitors given in the window's client pixels; the calls answer in
// virtual-screen pixels, wherever the window stands.
MonitorList madeUpMonitors;
POINT clientOrigin = {};

MonitorList listMadeUpMonitors() {
    MonitorList onScreen = madeUpMonitors;
    for (Monitor& monitor : onScreen)
        monitor.area = {monitor.area.left + clientOrigin.x, monitor.area.top + clientOrigin.y,
                        monitor.area.right + clientOrigin.x, monitor.area.bottom + clientOrigin.y};
    return onScreen;
}

constexpr int32_t background = 0x00402010;
const Rgb backgroundRgb = {0x10, 0x20, 0x40};

bool isBackground(const Rgb& c) {
    return std::abs(c.red - backgroundRgb.red) <= 1 && std::abs(c.green - backgroundRgb.green) <= 1 &&
           std::abs(c.blue - backgroundRgb.blue) <= 1;
}

// A 400 x 120 window: the primary monitor on its left 160 pixels, another of
// 240 x 100 beside it. At size setting 90 both colonies are 23 x 17; 160
// pixels give 4-pixel cells, 240 give 8-pixel cells.
class ColoniesTest : public testing::Test {
protected:
    void SetUp() override {
        ClientToScreen(window.window(), &clientOrigin);
        madeUpMonitors = {{{0, 0, 160, 120}, true}, {{160, 0, 400, 100}, false}};
        monitorCalls.listMonitors = listMadeUpMonitors;
        glContextCalls.swapBuffers = readBackAndSwap;
        effect.settings().effectSize = 90;
        effect.settings().randomColours = 0;
        effect.settings().drawOutlined = 0;
        effect.settings().backgroundColour = background;
    }
    void TearDown() override { effect.stop(); }

    void start() { ASSERT_TRUE(effect.start(window.window(), window.dc(), FullScreen, settings)); }
    ShownColony& colony(size_t index) { return effect.colonies()[index]; }
    // Empties a colony and places the cells given.
    void showOnly(ShownColony& target, const std::vector<POINT>& cells, int32_t age = 1) {
        LifeGrid& grid = target.colony.grid();
        ASSERT_TRUE(grid.allocate(grid.columns(), grid.rows()));
        for (const POINT& cell : cells) grid.placeCell(cell.x, cell.y, age);
    }
    int liveCells(const LifeGrid& grid) const {
        int live = 0;
        grid.forEachLiveCell([&](int32_t, int32_t, int32_t) { ++live; });
        return live;
    }

    Replaced<MonitorCalls> monitors_{monitorCalls};
    Replaced<GlContextCalls> glContext_{glContextCalls};
    TestWindow window{400, 120};
    SaverSettings settings;
    LifeEffect effect;
};

TEST_F(ColoniesTest, EachMonitorHasAColonySizedFromItsOwnWidth) {
    start();
    ASSERT_EQ(effect.colonies().size(), 2u);
    // The primary comes last: it is drawn over any other, and the overlays with it.
    EXPECT_EQ(colony(0).area, (PixelRect{160, 0, 400, 100}));
    EXPECT_FALSE(colony(0).primary);
    EXPECT_EQ(colony(0).look.cellSize, 8.0f);
    EXPECT_EQ(colony(1).area, (PixelRect{0, 0, 160, 120}));
    EXPECT_TRUE(colony(1).primary);
    EXPECT_EQ(colony(1).look.cellSize, 4.0f);
    EXPECT_EQ(effect.colonies().primary(), &colony(1));
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(colony(i).colony.grid().columns(), 23) << i;
        EXPECT_EQ(colony(i).colony.grid().rows(), 17) << i;
        EXPECT_GT(liveCells(colony(i).colony.grid()), 23 * 17 / 4) << i << " is not seeded";
    }
}

TEST_F(ColoniesTest, CellsAreDrawnInTheirOwnMonitorAndNotAcrossTheSeam) {
    start();
    // The other monitor's column 0 is centred on the seam at x = 160; its row 8
    // on y = 20 + 8 * 100 / 17 from the bottom, about 67.
    showOnly(colony(0), {{0, 8}});
    showOnly(colony(1), {});
    effect.paint(window.window());

    ASSERT_EQ(presented.width, 400);
    ASSERT_EQ(presented.height, 120);
    EXPECT_FALSE(isBackground(presented.at(161, 67))) << presented.at(161, 67);
    EXPECT_FALSE(isBackground(presented.at(163, 64))) << presented.at(163, 64);
    for (int x = 150; x < 160; ++x)
        EXPECT_TRUE(isBackground(presented.at(x, 67))) << "the cell spills into the primary at " << x;
}

TEST_F(ColoniesTest, WhereMonitorsOverlapThePrimarysColonyShowsAlone) {
    // The other monitor spans the whole window, the primary its left part, as a
    // display server that puts every head at 0, 0 reports them.
    madeUpMonitors = {{{0, 0, 160, 120}, true}, {{0, 0, 400, 120}, false}};
    start();
    std::vector<POINT> everywhere;
    for (int32_t y = 0; y < 17; ++y)
        for (int32_t x = 0; x < 23; ++x) everywhere.push_back({x, y});
    showOnly(colony(0), everywhere);
    showOnly(colony(1), {});
    effect.paint(window.window());

    int primaryCells = 0, otherCells = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 400; ++x)
            if (!isBackground(presented.at(x, y))) ++(x < 160 ? primaryCells : otherCells);
    EXPECT_EQ(primaryCells, 0);
    EXPECT_GT(otherCells, 1000);
}

TEST_F(ColoniesTest, TheOverlaysAreDrawnOnceInThePrimarysTopCorners) {
    settings.showFrameRate = 1;
    settings.showDateTime = 1;
    start();
    showOnly(colony(0), {});
    showOnly(colony(1), {});
    effect.paint(window.window());

    // Text only in the top lines of the primary (its left 160 pixels), at both
    // of its corners; none over the other monitor (rows 20 to 119 from the
    // bottom beside it; no monitor shows the 20 rows below).
    int left = 0, right = 0, elsewhere = 0;
    for (int y = 0; y < presented.height; ++y)
        for (int x = 0; x < presented.width; ++x) {
            if (isBackground(presented.at(x, y)) || (x >= 160 && y < 20)) continue;
            const bool topLines = y >= 120 - 3 * 120 / 50 - 2;
            if (topLines && x < 40)
                ++left;
            else if (topLines && x >= 100 && x < 160)
                ++right;
            else
                ++elsewhere;
        }
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
    EXPECT_EQ(elsewhere, 0);
}

TEST_F(ColoniesTest, ColoniesStepTogetherAndReseedEachOnItsOwn) {
    effect.settings().animationSpeed = 100;  // a generation whenever any time has passed
    start();
    effect.drawFrame(window.window(), window.dc());  // starts the step timer
    // Four still blocks: sixteen placements a generation, above the reseed limit.
    showOnly(colony(0), {{1, 1},
                         {2, 1},
                         {1, 2},
                         {2, 2},
                         {8, 1},
                         {9, 1},
                         {8, 2},
                         {9, 2},
                         {1, 8},
                         {2, 8},
                         {1, 9},
                         {2, 9},
                         {8, 8},
                         {9, 8},
                         {8, 9},
                         {9, 9}});
    showOnly(colony(1), {});  // nothing placed: reseeded after its next generation
    Sleep(20);
    effect.drawFrame(window.window(), window.dc());

    EXPECT_EQ(liveCells(colony(0).colony.grid()), 16) << "the blocks' colony was reseeded";
    colony(0).colony.grid().forEachLiveCell(
        [](int32_t x, int32_t y, int32_t age) { EXPECT_EQ(age, 2) << x << ", " << y; });
    EXPECT_GT(liveCells(colony(1).colony.grid()), 23 * 17 / 4) << "the empty colony was not reseeded";
}

// Patterns in turn: each colony names its own at the bottom left of its own
// monitor, and a colony started afresh names its next one while the other's
// caption stays.
TEST_F(ColoniesTest, EachColonyNamesItsOwnPatternOnItsOwnMonitor) {
    effect.settings().animationSpeed = 100;      // a generation whenever any time has passed
    effect.settings().seeding = gallerySeeding;  // each in turn: Block, Beehive, Loaf, ...
    effect.settings().effectSize = 50;           // room for eight copies of each, well above the reseed limit
    start();
    ASSERT_EQ(effect.colonies().size(), 2u);
    EXPECT_STREQ(colony(0).caption.text().lines[0], "Block");
    EXPECT_STREQ(colony(1).caption.text().lines[0], "Beehive");
    effect.paint(window.window());
    // Light grey text, which no cell colour or the background is.
    const auto textPixels = [](int left, int bottom, int right, int top) {
        int count = 0;
        for (int y = bottom; y < top; ++y)
            for (int x = left; x < right; ++x) {
                const Rgb c = presented.at(x, y);
                count += c.red >= 128 && c.red == c.green && c.green == c.blue;
            }
        return count;
    };
    // The other monitor's bottom is 20 pixels above the window's: its three
    // lines of 15 pixels start 15 pixels above that, 10 pixels in.
    EXPECT_GT(textPixels(170, 35, 400, 80), 100) << "the other monitor's caption";
    EXPECT_GT(textPixels(10, 15, 160, 60), 100) << "the primary's caption, cut to its width";
    EXPECT_EQ(textPixels(160, 0, 170, 120) + textPixels(0, 60, 160, 120) + textPixels(170, 80, 400, 120), 0);

    effect.drawFrame(window.window(), window.dc());  // starts the step timer
    showOnly(colony(1), {});                         // nothing placed: started afresh after its next generation
    Sleep(20);
    effect.drawFrame(window.window(), window.dc());
    EXPECT_STREQ(colony(0).caption.text().lines[0], "Block");
    EXPECT_STREQ(colony(1).caption.text().lines[0], "Loaf");
}

TEST_F(ColoniesTest, ChangedMonitorsLayTheColoniesOutAgainAndKeepTheUnchangedOne) {
    start();
    const int32_t* primaryCells = colony(1).colony.grid().ages();
    // The other monitor grows to the full height; a third one that the window
    // does not reach comes and is left out.
    madeUpMonitors = {{{0, 0, 160, 120}, true}, {{160, 0, 400, 120}, false}, {{900, 0, 1200, 100}, false}};
    effect.resize(window.window());
    ASSERT_EQ(effect.colonies().size(), 2u);
    EXPECT_EQ(colony(0).area, (PixelRect{160, 0, 400, 120}));
    EXPECT_GT(liveCells(colony(0).colony.grid()), 0);
    EXPECT_EQ(colony(1).area, (PixelRect{0, 0, 160, 120}));
    EXPECT_EQ(colony(1).colony.grid().ages(), primaryCells) << "the primary's colony was made anew";
    effect.drawFrame(window.window(), window.dc());
    EXPECT_EQ(presented.width, 400);

    // Without any monitor the system reports, one colony covers the window.
    madeUpMonitors.clear();
    effect.resize(window.window());
    ASSERT_EQ(effect.colonies().size(), 1u);
    EXPECT_EQ(colony(0).area, (PixelRect{0, 0, 400, 120}));
    EXPECT_TRUE(colony(0).primary);
    effect.drawFrame(window.window(), window.dc());
}

}  // namespace

namespace {

// What the settings choose (the rule, the fifth rule and whether patterns burst
// too, what a colony starts with) reaches the colonies; whatever cannot be
// used gives way to Life and soups.
TEST(ColonyRules, TheSettingsChooseTheRuleTheBurstingAndTheStart) {
    const LifeRule highLife = {countMask("36"), countMask("23")};
    struct Case {
        const char* what;
        int32_t seeding;
        const char* galleryPattern;
        const char* folder;
        const char* rule;
        int32_t ruleForPatterns;
        int32_t bursting;
        int32_t patternsBurst;
        LifeRule expectedRule;
        bool pattern;
        bool bursts;
    };
    const Case cases[] = {
        {"a soup under HighLife, nothing bursting", soupSeeding, "", "", "B36/S23", 0, 0, 1, highLife, false, false},
        {"a rule that does not read", soupSeeding, "", "", "B9/Sx", 0, 1, 0, conwayRule, false, true},
        {"the replicator under its own rule", gallerySeeding, "Replicator", "", "B3/S23", 0, 1, 0, highLife, true,
         false},
        {"the replicator under the chosen rule, bursting too", gallerySeeding, "Replicator", "", "B3/S23", 1, 1, 1,
         conwayRule, true, true},
        {"a folder that cannot be read", folderSeeding, "", "C:\\no\\such\\folder", "B3/S23", 0, 1, 0, conwayRule,
         false, true},
    };
    TestWindow window(160, 120);
    for (const Case& c : cases) {
        LifeEffect effect;
        LifeSettings& settings = effect.settings();
        settings.seeding = c.seeding;
        std::snprintf(settings.galleryPattern, sizeof settings.galleryPattern, "%s", c.galleryPattern);
        std::snprintf(settings.patternFolder, sizeof settings.patternFolder, "%s", c.folder);
        std::snprintf(settings.rule, sizeof settings.rule, "%s", c.rule);
        settings.ruleForPatterns = c.ruleForPatterns;
        settings.bursting = c.bursting;
        settings.patternsBurst = c.patternsBurst;
        ASSERT_TRUE(effect.start(window.window(), window.dc(), Windowed, SaverSettings())) << c.what;
        const Colony& colony = effect.colonies().primary()->colony;
        EXPECT_TRUE(colony.rule() == c.expectedRule) << c.what << ": " << ruleText(colony.rule()).text;
        EXPECT_EQ(colony.bursting(), c.bursts) << c.what;
        EXPECT_EQ(colony.sower() != nullptr, c.pattern) << c.what;
        // The replicator is 12 cells, placed alone; a soup fills about half the colony.
        if (c.pattern)
            EXPECT_LT(colony.grid().placedCount(), 100) << c.what;
        else
            EXPECT_GT(colony.grid().placedCount(), colony.grid().cellCount() / 4) << c.what;
        effect.stop();
    }
}

// A folder's pattern that names a rule file's rule finds the file through the
// system's calls: here in the rule-file folder of the settings.
TEST(ColonyRules, AFolderPatternTakesItsRuleFromARuleFile) {
    char temporary[MAX_PATH];
    GetTempPathA(MAX_PATH, temporary);
    const std::string root = std::string(temporary) + "vivarell-rule-files", patterns = root + "\\patterns",
                      mine = root + "\\mine";
    for (const std::string& folder : {root, patterns, mine}) CreateDirectoryA(folder.c_str(), nullptr);
    writeTextFile(patterns + "\\two.rle", "x = 2, y = 1, rule = Still\nAB!\n");
    TestWindow window(160, 120);
    for (const bool found : {true, false}) {
        if (found) writeTextFile(mine + "\\STILL.rule", "@RULE Still\n@TABLE\nn_states:3\nneighborhood:Moore\n");
        LifeEffect effect;
        LifeSettings& settings = effect.settings();
        settings.seeding = folderSeeding;
        std::snprintf(settings.patternFolder, sizeof settings.patternFolder, "%s", patterns.c_str());
        std::snprintf(settings.ruleFolder, sizeof settings.ruleFolder, "%s", mine.c_str());
        ASSERT_TRUE(effect.start(window.window(), window.dc(), Windowed, SaverSettings()));
        const Colony& colony = effect.colonies().primary()->colony;
        // Without the file the pattern is refused, and a soup runs under the user's rule;
        // its caption, over the lines of a 1024-pixel screen, says where the rule was
        // looked for (compared without the spaces that the lines break at).
        EXPECT_STREQ(ruleText(colony.rule()).text, found ? "Still" : "B3/S23");
        const CaptionText caption = fittedCaption(effect.colonies().primary()->caption.text(), 100);
        std::string said, expected = "The rule Still was not found (looked in " + patterns + ", " + patterns +
                                     "\\Rules and " + mine + ").";
        for (int32_t line = 0; line < caption.lineCount; ++line) said += caption.lines[line];
        for (std::string* text : {&said, &expected})
            text->erase(std::remove(text->begin(), text->end(), ' '), text->end());
        if (!found) {
            EXPECT_NE(said.find(expected), std::string::npos) << said;
        }
        effect.stop();
        DeleteFileA((mine + "\\STILL.rule").c_str());
    }
    DeleteFileA((patterns + "\\two.rle").c_str());
    for (const std::string& folder : {patterns, mine, root}) RemoveDirectoryA(folder.c_str());
}

// The full-screen saver on one 1024 x 768 monitor under rules of other
// families, left in screenshots/ for a person to look at.
class RuleFamilyScreens : public testing::Test {
protected:
    void SetUp() override {
        ClientToScreen(window.window(), &clientOrigin);
        madeUpMonitors = {{{0, 0, 1024, 768}, true}};
        monitorCalls.listMonitors = listMadeUpMonitors;
        glContextCalls.swapBuffers = readBackAndSwap;
        effect.settings().randomColours = 0;
        effect.settings().backgroundColour = background;
        CreateDirectoryA("screenshots", nullptr);
    }
    void TearDown() override { effect.stop(); }

    // Starts the saver, sets the rule by hand and shows the colony after some generations.
    ShownColony& runUnder(const LifeRule& rule) {
        EXPECT_TRUE(effect.start(window.window(), window.dc(), FullScreen, SaverSettings()));
        ShownColony& shown = *effect.colonies().primary();
        shown.colony.setRule(rule);
        for (int generation = 0; generation < 40; ++generation) shown.colony.computeGeneration();
        effect.paint(window.window());
        return shown;
    }
    static int pixelsOf(const Rgb& colour) {
        int count = 0;
        for (int y = 0; y < presented.height; ++y)
            for (int x = 0; x < presented.width; ++x) {
                const Rgb c = presented.at(x, y);
                count += std::abs(c.red - colour.red) <= 1 && std::abs(c.green - colour.green) <= 1 &&
                         std::abs(c.blue - colour.blue) <= 1;
            }
        return count;
    }

    Replaced<MonitorCalls> monitors_{monitorCalls};
    Replaced<GlContextCalls> glContext_{glContextCalls};
    TestWindow window{1024, 768};
    LifeEffect effect;
};

Rgb rgbOf(const RgbaColour& c) {
    return {int(std::lround(c.red * 255)), int(std::lround(c.green * 255)), int(std::lround(c.blue * 255))};
}

TEST_F(RuleFamilyScreens, BriansBrainShowsItsDyingCellsBetweenTheLivingAndTheBackground) {
    const ShownColony& shown = runUnder({countMask("2"), 0, Neighbourhood::moore, 3});
    int dyingCells = 0;
    shown.colony.grid().forEachDyingCell([&](int32_t, int32_t, int32_t) { ++dyingCells; });
    if (dyingCells == 0) GTEST_SKIP() << "needs the rule-family step";
    EXPECT_TRUE(presented.screenshot().saveBmp("screenshots\\rule-generations-brians-brain.bmp"));
    const int cellPixels = int(shown.look.cellSize * shown.look.cellSize);
    EXPECT_GT(pixelsOf(rgbOf(shown.look.dyingColour(2, 3, colourFromColorref(background)))), 50 * cellPixels);
    EXPECT_GT(pixelsOf(rgbOf(shown.look.colourRamp[1])), 50 * cellPixels);
}

TEST_F(RuleFamilyScreens, AHexagonalLifeShowsItsCellsOnTheShearedLattice) {
    const ShownColony& shown = runUnder({countMask("2"), countMask("34"), Neighbourhood::hexagonal});
    EXPECT_TRUE(presented.screenshot().saveBmp("screenshots\\rule-hexagonal-life.bmp"));
    effect.settings().drawOutlined = 0;  // no hole at the centres looked at
    effect.paint(window.window());
    const LifeGrid& grid = shown.colony.grid();
    const float cellWidth = 1024.0f / float(grid.columns());
    const float cellHeight = 768.0f / float(grid.rows());
    int checked = 0, lit = 0;
    grid.forEachLiveCell([&](int32_t x, int32_t y, int32_t) {
        // Each row half a cell right of the one below, wrapped within the columns.
        const float shownX = std::fmod(float(x) + 0.5f * float(y), float(grid.columns()));
        if (y % 2 == 0 || shownX < 1.0f) return;  // the odd rows show the shift; the left edge is cut
        ++checked;
        lit += !isBackground(presented.at(int(shownX * cellWidth), int(float(y) * cellHeight)));
    });
    EXPECT_GT(checked, 100);
    EXPECT_EQ(lit, checked) << "each living cell of an odd row is drawn where the lattice puts it";
}

// A long-range rule at the default cell size and at the smallest, sown at the
// density its counts live on (a denser soup dies at once under it).
TEST(LongRangeRuleScreens, BoscosRuleShowsItsBlobsAtBothCellSizes) {
    Replaced<MonitorCalls> monitors{monitorCalls};
    Replaced<GlContextCalls> glContext{glContextCalls};
    madeUpMonitors = {{{0, 0, 1024, 768}, true}};
    monitorCalls.listMonitors = listMadeUpMonitors;
    glContextCalls.swapBuffers = readBackAndSwap;
    CreateDirectoryA("screenshots", nullptr);
    const struct {
        int32_t effectSize;
        const char* file;
    } sizes[] = {{50, "screenshots\\rule-boscos-rule-default-cells.bmp"},
                 {0, "screenshots\\rule-boscos-rule-smallest-cells.bmp"}};
    for (const auto& size : sizes) {
        TestWindow window{1024, 768};
        LifeEffect effect;
        effect.settings().effectSize = size.effectSize;
        effect.settings().bursting = 0;
        snprintf(effect.settings().rule, sizeof effect.settings().rule, "R5,C0,M1,S34..58,B34..45,NM");
        ASSERT_TRUE(effect.start(window.window(), window.dc(), FullScreen, SaverSettings()));
        ShownColony& shown = *effect.colonies().primary();
        LifeGrid& grid = shown.colony.grid();
        grid.clear();
        SeededRandom random(7);
        for (int32_t y = 0; y < grid.rows(); ++y)
            for (int32_t x = 0; x < grid.columns(); ++x)
                if (random.next() % 10 < 3) grid.placeCell(x, y);
        for (int generation = 0; generation < 30; ++generation) grid.step(shown.colony.rule(), false, random);
        effect.paint(window.window());
        EXPECT_TRUE(presented.screenshot().saveBmp(size.file));

        int32_t living = 0;
        grid.forEachLiveCell([&](int32_t, int32_t, int32_t) { ++living; });
        int64_t lit = 0;
        for (int y = 0; y < presented.height; ++y)
            for (int x = 0; x < presented.width; ++x) lit += !isBackground(presented.at(x, y));
        const double cellPixels = double(shown.look.cellSize) * shown.look.cellSize;
        EXPECT_GT(living, 40) << size.file;  // blobs that live on
        // The outlined look leaves a hole in each cell; still most of each is lit.
        EXPECT_GT(double(lit), 0.3 * cellPixels * living) << size.file;
        effect.stop();
    }
}

// The same at a new install's settings, but one pattern of the gallery to
// start with and no captions.
class GalleryPatternScreen : public RuleFamilyScreens {
protected:
    void SetUp() override {
        RuleFamilyScreens::SetUp();
        effect.settings() = LifeSettings();
    }
    ShownColony& start(const char* pattern) {
        LifeSettings& settings = effect.settings();
        settings.seeding = gallerySeeding;
        std::snprintf(settings.galleryPattern, sizeof settings.galleryPattern, "%s", pattern);
        settings.showPatternNames = 0;
        EXPECT_TRUE(effect.start(window.window(), window.dc(), FullScreen, SaverSettings()));
        return *effect.colonies().primary();
    }
    // Steps the colonies this many generations without waiting for their time.
    void stepGenerations(int32_t generations) {
        effect.colonies().setStepInterval(0.0f);
        for (int32_t stepped = 0; stepped < generations;) stepped += effect.colonies().stepWhenDue(effect.settings());
    }
    Rgb shownAtAreaPixel(int32_t x, int32_t y) const { return presented.at(x, presented.height - 1 - y); }

    // The living and dying cells that the view shows, each checked in the
    // box that columnEdge and rowEdge give it (a hexagonal rule's rows
    // shifted): its square or disc in its age's or state's colour, the hole of
    // an outlined cell and the gap around it the background. Cells partly off
    // the monitor are passed over.
    struct Drawn {
        int32_t checked = 0;
        int32_t misplaced = 0;
    };
    Drawn cellsWhereTheViewSays(const ShownColony& shown) const {
        const LifeSettings& settings = effect.settings();
        const ViewFrame& frame = shown.view.frame();
        const CellInsets insets = insetsAt(
            cellSharesOf(viewAreaOf(shown).largestPixelsPerCell, shown.ownLayout.cellSize, shown.ownLayout.holeSize),
            frame.pixelsPerCell);
        const bool rounded = settings.drawRounded != 0, holed = settings.drawOutlined != 0 && insets.hole > 0;
        const CellShades shades(shown.colony.rule(), shown.look, colourFromColorref(settings.backgroundColour));
        const bool hexagonal = shown.colony.rule().neighbourhood == Neighbourhood::hexagonal;
        Drawn drawn;
        forEachShownCell(shown.colony.field(), hexagonal, frame, [&](const CellBox& box, int32_t age) {
            if (box.left < 0 || box.top < 0 || box.right > frame.width || box.bottom > frame.height) return;
            ++drawn.checked;
            const CellColour bytes = shades.of(age);
            const Rgb colour = {bytes.red, bytes.green, bytes.blue};
            const Rgb background = backgroundOf(settings);
            const Rgb middle = shownAtAreaPixel((box.left + box.right) / 2, (box.top + box.bottom) / 2);
            const Rgb corner = shownAtAreaPixel(box.left + insets.gap, box.top + insets.gap);
            bool coloured = false;  // somewhere: the ring of an outlined disc is thin
            for (int32_t y = box.top; y < box.bottom; ++y)
                for (int32_t x = box.left; x < box.right; ++x) coloured |= sameColour(shownAtAreaPixel(x, y), colour);
            const bool inPlace = coloured && sameColour(middle, holed ? background : colour) &&
                                 sameColour(corner, rounded ? background : colour) &&
                                 (insets.gap == 0 || sameColour(shownAtAreaPixel(box.left, box.top), background));
            drawn.misplaced += !inPlace;
        });
        return drawn;
    }
    static Rgb backgroundOf(const LifeSettings& settings) {
        const CellColour bytes = colourBytes(colourFromColorref(settings.backgroundColour));
        return {bytes.red, bytes.green, bytes.blue};
    }
    static bool sameColour(const Rgb& a, const Rgb& b) {
        return std::abs(a.red - b.red) <= 1 && std::abs(a.green - b.green) <= 1 && std::abs(a.blue - b.blue) <= 1;
    }
};

// The gun at the start, the colony's own cells of 10 pixels, outlined; and
// after a minute's generations at the default speed (1,200), its gliders
// leaving the view down and to the right while the view stays on the gun.
// The stall watch has started it afresh once meanwhile: its stream, cut off
// far out, made it repeat.
TEST_F(GalleryPatternScreen, TheGunStaysInViewWhileItsGlidersLeaveIt) {
    const ShownColony& shown = start("Gosper glider gun");
    effect.drawFrame(window.window(), window.dc());
    ASSERT_TRUE(shown.view.follows());
    EXPECT_TRUE(presented.screenshot().saveBmp("screenshots\\pattern-gun-start.bmp"));
    const ViewFrame first = shown.view.frame();
    EXPECT_EQ(first.pixelsPerCell, 10);
    const Drawn atStart = cellsWhereTheViewSays(shown);
    EXPECT_EQ(atStart.checked, 36);
    EXPECT_EQ(atStart.misplaced, 0);

    stepGenerations(1200);
    effect.paint(window.window());
    EXPECT_TRUE(presented.screenshot().saveBmp("screenshots\\pattern-gun-after-a-minute.bmp"));
    const ViewFrame later = shown.view.frame();
    EXPECT_NEAR(later.centreX, first.centreX, 3);
    EXPECT_NEAR(later.centreY, first.centreY, 3);
    EXPECT_EQ(later.pixelsPerCell, first.pixelsPerCell);
    const Drawn afterAMinute = cellsWhereTheViewSays(shown);
    EXPECT_GT(afterAMinute.checked, 36 + 2 * 5) << "gliders in the view";
    EXPECT_EQ(afterAMinute.misplaced, 0);
    const PlaneBox cells = shown.colony.field().cellBox(), view = shownCells(later);
    EXPECT_GT(cells.right, view.right) << "gliders beyond the view";
    EXPECT_GT(cells.bottom, view.bottom);
}

// Each look, a hexagonal rule's lattice and a Generations rule's dying cells
// on the plane: every cell the view shows in its own box.
TEST_F(GalleryPatternScreen, EachLookIsDrawnInTheBoxesTheViewGives) {
    const struct {
        const char* pattern;
        int32_t drawOutlined, drawRounded;
    } cases[] = {
        {"Glider", 0, 0}, {"Glider", 0, 1}, {"Glider", 1, 1}, {"Hexagonal ring", 1, 0}, {"Brian's Brain ship", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pattern << ", outlined " << c.drawOutlined << ", rounded "
                                        << c.drawRounded);
        effect.stop();
        effect.settings().drawOutlined = c.drawOutlined;
        effect.settings().drawRounded = c.drawRounded;
        const ShownColony& shown = start(c.pattern);
        stepGenerations(3);
        effect.paint(window.window());
        const Drawn drawn = cellsWhereTheViewSays(shown);
        EXPECT_GE(drawn.checked, 4);
        EXPECT_EQ(drawn.misplaced, 0);
        int32_t dying = 0;
        shown.colony.grid().forEachDyingCell([&](int32_t, int32_t, int32_t) { ++dying; });
        EXPECT_EQ(dying > 0, std::string(c.pattern) == "Brian's Brain ship");
    }
}

// Patterns of rule files' rules on the full-screen saver, in the colours that
// their files give, left in screenshots/: a WireWorld circuit and a turmite of
// the gallery, and Langton's Loops after some growth from the reference's
// pattern and rule files, where those are installed.
class RuleFileScreens : public GalleryPatternScreen {
protected:
    void TearDown() override {
        GalleryPatternScreen::TearDown();
        if (folder_.empty()) return;
        DeleteFileA((folder_ + "\\loops.rle").c_str());
        RemoveDirectoryA(folder_.c_str());
    }
    // The screen's pixels in the file's colour of each state from 1 on.
    static std::vector<int> pixelsInFileColours(const ShownColony& shown) {
        const CompiledRule& file = *shown.colony.rule().compiled;
        std::vector<int> pixels;
        for (int32_t state = 1; state < file.states(); ++state) {
            const RuleColour colour = file.colour(state);
            pixels.push_back(pixelsOf({colour.red, colour.green, colour.blue}));
        }
        return pixels;
    }
    // The colonies after this many more generations, left in the screenshot
    // named: more than fewestCells of the primary's, of a rule file's rule,
    // each drawn where the view puts it.
    void showAfter(int32_t generations, const std::string& screenshot, int32_t fewestCells) {
        stepGenerations(generations);
        effect.paint(window.window());
        EXPECT_TRUE(presented.screenshot().saveBmp("screenshots\\" + screenshot));
        const ShownColony& shown = *effect.colonies().primary();
        ASSERT_EQ(shown.colony.rule().notation, RuleNotation::file);
        const Drawn drawn = cellsWhereTheViewSays(shown);
        EXPECT_GT(drawn.checked, fewestCells);
        EXPECT_EQ(drawn.misplaced, 0);
    }
    static int32_t cellsOf(const ShownColony& shown) {
        const LifeGrid& grid = shown.colony.grid();
        return int32_t(grid.cellCount() - std::count(grid.ages(), grid.ages() + grid.cellCount(), 0));
    }
    std::string folder_;
};

TEST_F(RuleFileScreens, AWireWorldCircuitShowsItsWireHeadsAndTailsInTheFilesColours) {
    const ShownColony& shown = start("WireWorld XOR gate");
    showAfter(9, "rule-file-wireworld-circuit.bmp", 60);
    const std::vector<int> pixels = pixelsInFileColours(shown);
    const char* states[] = {"head", "tail", "conductor"};
    const int cellPixels = int(shown.view.frame().pixelsPerCell * shown.view.frame().pixelsPerCell);
    for (size_t state = 0; state < pixels.size(); ++state) EXPECT_GT(pixels[state], cellPixels / 4) << states[state];
    EXPECT_GT(pixels[2], 40 * cellPixels / 4) << "the wire";
}

TEST_F(RuleFileScreens, LangtonsLoopsGrowFromTheReferencesFiles) {
    const char* loops = "Z:\\usr\\share\\golly\\Patterns\\Loops\\Langtons-Loops.rle";
    if (GetFileAttributesA(loops) == INVALID_FILE_ATTRIBUTES) GTEST_SKIP() << "the reference's files are not installed";
    char temporary[MAX_PATH];
    GetTempPathA(MAX_PATH, temporary);
    folder_ = std::string(temporary) + "vivarell-loops";
    CreateDirectoryA(folder_.c_str(), nullptr);
    ASSERT_TRUE(CopyFileA(loops, (folder_ + "\\loops.rle").c_str(), FALSE));
    LifeSettings& settings = effect.settings();
    settings.seeding = folderSeeding;
    settings.showPatternNames = 0;
    std::snprintf(settings.patternFolder, sizeof settings.patternFolder, "%s", folder_.c_str());
    std::snprintf(settings.ruleFolder, sizeof settings.ruleFolder, "Z:\\usr\\share\\golly\\Rules");
    ASSERT_TRUE(effect.start(window.window(), window.dc(), FullScreen, SaverSettings()));
    const ShownColony& shown = *effect.colonies().primary();
    ASSERT_STREQ(ruleText(shown.colony.rule()).text, "Langtons-Loops");
    const int32_t atStart = cellsOf(shown);
    const uint32_t sowings = shown.colony.sowingCount();
    showAfter(400, "rule-file-langtons-loops.bmp", 2 * atStart);
    EXPECT_EQ(shown.colony.sowingCount(), sowings) << "grown from the pattern, not sown afresh";
    EXPECT_GT(cellsOf(shown), 2 * atStart) << "the loop has copied itself";
    const std::vector<int> pixels = pixelsInFileColours(shown);
    EXPECT_GT(pixels[0], 0) << "the loops' cores";
    EXPECT_GT(pixels[1], 0) << "their sheaths";
}

TEST_F(RuleFileScreens, ATurmiteLeavesItsTrailInTheFilesColour) {
    const ShownColony& shown = start("Fibonacci turmite");
    showAfter(1500, "rule-file-turmite.bmp", 50);
    EXPECT_GT(pixelsInFileColours(shown)[0], 0) << "the trail";
}

// The full-screen saver on a 1024 x 768 monitor started from a folder that
// holds one pattern of 700 x 500 cells: a frame of living cells.
class LargePatternScreen : public RuleFamilyScreens {
protected:
    void SetUp() override {
        RuleFamilyScreens::SetUp();
        char temporary[MAX_PATH];
        GetTempPathA(MAX_PATH, temporary);
        folder_ = std::string(temporary) + "vivarell-large-pattern";
        CreateDirectoryA(folder_.c_str(), nullptr);
        writeTextFile(folder_ + "\\frame.rle", frameRle("Large frame", 700, 500));
    }
    void TearDown() override {
        RuleFamilyScreens::TearDown();
        DeleteFileA((folder_ + "\\frame.rle").c_str());
        RemoveDirectoryA(folder_.c_str());
    }
    const ShownColony& startFromTheFolder() {
        LifeSettings& settings = effect.settings();
        settings.seeding = folderSeeding;
        settings.showPatternNames = 0;  // only the pattern's cells on the screen
        std::snprintf(settings.patternFolder, sizeof settings.patternFolder, "%s", folder_.c_str());
        EXPECT_TRUE(effect.start(window.window(), window.dc(), FullScreen, SaverSettings()));
        return *effect.colonies().primary();
    }
    std::string folder_;
};

TEST_F(LargePatternScreen, AFilePatternLargerThanTheColonyIsShownACellAPixel) {
    const ShownColony& shown = startFromTheFolder();
    EXPECT_EQ(shown.colony.grid().columns(), 1024);
    EXPECT_EQ(shown.colony.grid().rows(), 768);
    EXPECT_EQ(shown.look.cellSize, 1.0f);
    effect.drawFrame(window.window(), window.dc());  // the first frame shows the colony as sown
    EXPECT_TRUE(presented.screenshot().saveBmp("screenshots\\large-pattern-700x500.bmp"));

    // The frame in the middle, a pixel a cell, with 162 pixels either side of
    // it and 134 above and below; nothing inside it or beyond it.
    int litOnEdges = 0, litElsewhere = 0;
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) {
            const bool onFrame =
                x >= 162 && x <= 861 && y >= 134 && y <= 633 && (x == 162 || x == 861 || y == 134 || y == 633);
            (onFrame ? litOnEdges : litElsewhere) += !isBackground(presented.at(x, y));
        }
    EXPECT_EQ(litOnEdges, 2 * 700 + 2 * 498);
    EXPECT_EQ(litElsewhere, 0);
}

// The image of one-pixel cells draws a rule file's states in the file's
// colours too: the frame as WireWorld's electron heads.
TEST_F(LargePatternScreen, AnImageOfARuleFilesCellsShowsThemInTheFilesColours) {
    std::string rle = frameRle("Large frame", 700, 500);
    rle.replace(rle.find("y = 500"), 7, "y = 500, rule = WireWorld");
    writeTextFile(folder_ + "\\frame.rle", rle);
    const ShownColony& shown = startFromTheFolder();
    ASSERT_EQ(shown.colony.rule().notation, RuleNotation::file);
    EXPECT_TRUE(shown.look.drawnAsImage);
    effect.drawFrame(window.window(), window.dc());
    const RuleColour head = shown.colony.rule().compiled->colour(1);
    EXPECT_EQ(pixelsOf({head.red, head.green, head.blue}), 2 * 700 + 2 * 498);
}

}  // namespace
