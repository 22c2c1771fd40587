#include "config/dialog_placement.h"

#include <gtest/gtest.h>

namespace {

TEST(DialogPlacement, CentredOnWhatItBelongsToAndKeptInsideTheWorkArea) {
    const PixelRect workArea = {0, 0, 1920, 1040};
    struct Case {
        const char* what;
        PixelRect centreOn;
        PixelRect expected;
    };
    const Case cases[] = {
        {"the work area itself", workArea, {660, 320, 1260, 720}},
        {"an owner in the middle", {800, 400, 1000, 600}, {600, 300, 1200, 700}},
        {"an owner at the top left corner", {0, 0, 100, 50}, {0, 0, 600, 400}},
        {"an owner at the bottom right corner", {1800, 1000, 1920, 1040}, {1320, 640, 1920, 1040}},
        {"an owner partly off the screen", {-300, -200, 100, 100}, {0, 0, 600, 400}},
        {"an owner on a monitor left of the primary", {-1500, 300, -1100, 500}, {0, 200, 600, 600}},
    };
    for (const Case& c : cases) EXPECT_EQ(placeDialog(600, 400, c.centreOn, workArea), c.expected) << c.what;
}

TEST(DialogPlacement, ALargerDialogStartsAtTheWorkAreasTopLeft) {
    const PixelRect workArea = {-1024, 40, 0, 768};
    EXPECT_EQ(placeDialog(1200, 900, workArea, workArea), (PixelRect{-1024, 40, 176, 940}));
}

}  // namespace
