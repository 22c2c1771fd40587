#include "life/object_labels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int32_t pixelsPerCell = 10;
constexpr PixelRect wideArea = {0, 0, 4000, 3000};

CensusObject object(const std::string& description, PlaneBox box, int32_t period, int32_t dx, int32_t dy, int32_t rank,
                    int32_t held) {
    const ObjectKind kind = dx != 0 || dy != 0 ? ObjectKind::spaceship
                            : period > 1       ? ObjectKind::oscillator
                                               : ObjectKind::stillLife;
    return {box, "code-" + description, description, true, kind, period, dx, dy, rank, held};
}

CensusObject block(const std::string& description, int64_t x, int64_t y, int32_t rank = 1, int32_t held = 100) {
    return object(description, {x, y, x + 1, y + 1}, 1, 0, 0, rank, held);
}

// Ten pixels a cell from the plane's origin.
LabelPlacing placingIn(const PixelRect& area, std::vector<PixelRect> reserved = {}) {
    return {area, std::move(reserved), 8, 12, [](const CellBounds& cells) {
                return PixelRect{int32_t(cells.left * pixelsPerCell), int32_t(cells.top * pixelsPerCell),
                                 int32_t(cells.right * pixelsPerCell), int32_t(cells.bottom * pixelsPerCell)};
            }};
}

bool overlaps(const PixelRect& a, const PixelRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

PixelRect backdropOf(const PlacedLabel& label) {
    return {label.text.left - label.margin, label.text.top - label.margin, label.text.right + label.margin,
            label.text.bottom + label.margin};
}

std::set<std::string> descriptions(const std::vector<PlacedLabel>& labels) {
    std::set<std::string> shown;
    for (const PlacedLabel& label : labels) shown.insert(label.description);
    return shown;
}

TEST(ObjectLabels, AnObjectEarnsALabelOnceItHasHeldForTwiceItsPeriodAndEightGenerations) {
    const struct {
        int32_t period, held;
        bool earns;
    } cases[] = {{1, 7, false}, {1, 8, true},    {2, 7, false},  {2, 8, true},
                 {4, 8, true},  {15, 29, false}, {15, 30, true}, {30, 59, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "period " << c.period << ", held " << c.held);
        EXPECT_EQ(earnsLabel(object("o", {0, 0, 2, 2}, c.period, 0, 0, 1, c.held)), c.earns);
        ObjectLabels labels;
        labels.separated({object("o", {0, 0, 2, 2}, c.period, 0, 0, 1, c.held)}, 0, 0.0);
        EXPECT_EQ(labels.place(placingIn(wideArea), 0, 10.0).size(), c.earns ? 1u : 0u);
    }
}

TEST(ObjectLabels, AtMostTwentyFourShowTheMovingOnesFirstThenTheRarest) {
    std::vector<CensusObject> objects;
    for (int32_t index = 0; index < 5; ++index)
        objects.push_back(object("ship" + std::to_string(index), {index * 40, 0, index * 40 + 2, 2}, 4, 1, 1, 1, 50));
    for (int32_t rank = 1; rank <= 25; ++rank)
        objects.push_back(block("rank" + std::to_string(rank), rank * 12, 100, rank));
    ObjectLabels labels;
    labels.separated(objects, 0, 0.0);
    const std::vector<PlacedLabel> placed = labels.place(placingIn(wideArea), 0, 10.0);
    ASSERT_EQ(placed.size(), 24u);
    std::set<std::string> expected;
    for (int32_t index = 0; index < 5; ++index) expected.insert("ship" + std::to_string(index));
    for (int32_t rank = 25; rank > 6; --rank) expected.insert("rank" + std::to_string(rank));
    EXPECT_EQ(descriptions(placed), expected);
}

// Crowded blocks beside a reserved band: every label lies in the area, beside
// its object, clear of the band and of the others; those that find no room
// are left out.
TEST(ObjectLabels, NoLabelCoversAReservedRectangleAnotherLabelOrLeavesTheArea) {
    const PixelRect area = {0, 0, 400, 300}, band = {0, 0, 400, 40};
    std::vector<CensusObject> objects;
    for (int32_t row = 0; row < 6; ++row)
        for (int32_t column = 0; column < 3; ++column)
            objects.push_back(block("b" + std::to_string(row * 3 + column), column * 5, row * 5));
    ObjectLabels labels;
    labels.separated(objects, 0, 0.0);
    const std::vector<PlacedLabel> placed = labels.place(placingIn(area, {band}), 0, 10.0);
    ASSERT_FALSE(placed.empty());
    EXPECT_LT(placed.size(), objects.size()) << "there is no room for all";
    for (size_t index = 0; index < placed.size(); ++index) {
        const PixelRect backdrop = backdropOf(placed[index]);
        SCOPED_TRACE(placed[index].description);
        EXPECT_FALSE(overlaps(backdrop, band));
        EXPECT_TRUE(backdrop.left >= area.left && backdrop.top >= area.top && backdrop.right <= area.right &&
                    backdrop.bottom <= area.bottom);
        for (size_t other = 0; other < index; ++other) EXPECT_FALSE(overlaps(backdrop, backdropOf(placed[other])));
    }
    // A label sits next to its own block: within a label's height of it.
    const PlacedLabel& first = placed[0];
    const int32_t number = std::stoi(first.description.substr(1));
    const PixelRect block = {number % 3 * 50, number / 3 * 50, number % 3 * 50 + 20, number / 3 * 50 + 20};
    EXPECT_LE(std::max(first.text.left - block.right, block.left - first.text.right), 12);
    EXPECT_LE(std::max(first.text.top - block.bottom, block.top - first.text.bottom), 12);
}

// A glider moves a cell down and right every four generations: between two
// separations its label moves with it, and the next separation keeps it, at
// full strength.
TEST(ObjectLabels, ALabelFollowsAMovingObjectAndKeepsItsFadeAcrossSeparations) {
    ObjectLabels labels;
    labels.separated({object("glider", {10, 10, 12, 12}, 4, 1, 1, 1, 16)}, 100, 0.0);
    const std::vector<PlacedLabel> at100 = labels.place(placingIn(wideArea), 100, 5.0);
    const std::vector<PlacedLabel> at140 = labels.place(placingIn(wideArea), 140, 6.0);
    ASSERT_EQ(at100.size(), 1u);
    ASSERT_EQ(at140.size(), 1u);
    EXPECT_EQ(at140[0].text.left - at100[0].text.left, 10 * pixelsPerCell);
    EXPECT_EQ(at140[0].text.top - at100[0].text.top, 10 * pixelsPerCell);

    labels.separated({object("glider", {34, 34, 36, 36}, 4, 1, 1, 1, 112)}, 196, 7.0);
    const std::vector<PlacedLabel> at196 = labels.place(placingIn(wideArea), 196, 7.0);
    ASSERT_EQ(at196.size(), 1u);
    EXPECT_EQ(at196[0].opacity, 1.0f) << "the same glider: no new fade";
    EXPECT_EQ(at196[0].text.left - at100[0].text.left, 24 * pixelsPerCell);
}

TEST(ObjectLabels, ALabelFadesInAndOutInTheCaptionsSteps) {
    ObjectLabels labels;
    labels.separated({block("block", 0, 0)}, 0, 10.0);
    const struct {
        double seconds;
        float opacity;  // 0: not placed
    } fadingIn[] = {{10.0, 0.0f}, {10.75, 0.5f}, {11.5, 1.0f}, {20.0, 1.0f}};
    for (const auto& moment : fadingIn) {
        SCOPED_TRACE(moment.seconds);
        const std::vector<PlacedLabel> placed = labels.place(placingIn(wideArea), 0, moment.seconds);
        EXPECT_EQ(placed.empty() ? 0.0f : placed[0].opacity, moment.opacity);
    }
    labels.separated({}, 96, 30.0);  // the block is gone
    const struct {
        double seconds;
        float opacity;
    } fadingOut[] = {{30.0, 1.0f}, {30.75, 0.5f}, {31.5, 0.0f}};
    for (const auto& moment : fadingOut) {
        SCOPED_TRACE(moment.seconds);
        const std::vector<PlacedLabel> placed = labels.place(placingIn(wideArea), 96, moment.seconds);
        EXPECT_EQ(placed.empty() ? 0.0f : placed[0].opacity, moment.opacity);
    }
    EXPECT_TRUE(labels.empty()) << "a label faded out is forgotten";
}

// A torus of 10 x 8 cells of 4 pixels whose window origin, its bottom left
// position, is plane cell (-5, 3): cell (-5, -4) is its top left. A box past
// an edge goes on from the other one.
TEST(ObjectLabels, ATorusPlacesCellsByItsGridWrappedAtItsEdges) {
    LifeField field;
    ASSERT_TRUE(field.makeTorus(10, 8));
    ASSERT_EQ(field.windowOrigin().x, -5);
    ASSERT_EQ(field.windowOrigin().y, 3);
    const GridPlacement placement = {0, 32, 4, 4};
    const struct {
        CellBounds cells;
        PixelRect pixels;
    } cases[] = {
        {{-5, -4, -4, -3}, {0, 0, 4, 4}},      // the top left cell
        {{-5, 3, -3, 5}, {0, 28, 8, 36}},      // two cells of the bottom row, two rows high past the bottom
        {{6, -4, 8, -3}, {4, 0, 12, 4}},       // past the right edge: column 1
        {{0.5, 0, 1.5, 1}, {22, 16, 26, 20}},  // part of a cell's way
        {{-25, -12, -24, -11}, {0, 0, 4, 4}},  // a whole turn round each way
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cells.left << ", " << c.cells.top);
        EXPECT_EQ(torusPixelsOf(field, 10, 8, placement, c.cells), c.pixels);
    }
}

}  // namespace
