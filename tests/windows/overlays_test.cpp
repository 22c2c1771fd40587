// The frame-rate and date/time overlays as the effect draws them, read back
// from the frames it presents.

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/system_calls.h"
#include "graphics/bitmap_text.h"
#include "graphics/gl_context.h"
#include "life/life_effect.h"
#include "life/overlays.h"
#include "patterns/pattern_gallery.h"
#include "presented_frame.h"
#include "replaced.h"
#include "test_window.h"

namespace {

// An 800 x 400 window: an overlay unit is 8 x 8 pixels, so line 48 covers rows
// 384 to 391 and line 47 rows 376 to 383; x = 1 is pixel 8 and x = 99 pixel 792.
constexpr int windowWidth = 800;
constexpr int windowHeight = 400;
constexpr int unit = 8;
constexpr int upperLine = 48 * unit;
constexpr int lowerLine = 47 * unit;

// A clock of 600 counts a second that the test moves on.
int64_t clockCount = 0;
bool steppedFrequency(int64_t* frequency) {
    *frequency = 600;
    return true;
}
bool steppedCounter(int64_t* count) {
    *count = clockCount;
    return true;
}
uint32_t steppedTickCount() { return uint32_t(clockCount * 1000 / 600); }
void advanceSixtiethOfASecond() { clockCount += 10; }

// The local time and its texts as a test sets them; a null text fails its call.
WORD minuteNow = 0;
const char* dateText = "";
const char* timeText = "";
int dateTimeQueries = 0;
void WINAPI fakeLocalTime(SYSTEMTIME* time) {
    ++dateTimeQueries;
    *time = SYSTEMTIME{};
    time->wHour = 12;
    time->wMinute = minuteNow;
}
int copyText(const char* text, LPSTR buffer, int size) {
    ++dateTimeQueries;
    if (text == nullptr || int(std::strlen(text)) >= size) return 0;
    std::strcpy(buffer, text);
    return int(std::strlen(text)) + 1;
}
// The minute of the time each text was made for; -1 for "now", a reading of its own.
std::vector<int> textMinutes;
int textMinute(const SYSTEMTIME* time) { return time != nullptr ? time->wMinute : -1; }
int WINAPI fakeDate(LCID, DWORD, const SYSTEMTIME* time, LPCSTR, LPSTR buffer, int size) {
    textMinutes.push_back(textMinute(time));
    return copyText(dateText, buffer, size);
}
int WINAPI fakeTime(LCID, DWORD, const SYSTEMTIME* time, LPCSTR, LPSTR buffer, int size) {
    textMinutes.push_back(textMinute(time));
    return copyText(timeText, buffer, size);
}

bool lit(const PresentedFrame& frame, int x, int y) { return frame.at(x, y).red >= 64; }

// The columns that show text in a band of rows, and whether anything shows
// outside the rectangle given.
struct LitArea {
    int first = -1;
    int last = -1;
};
LitArea litColumns(const PresentedFrame& frame, int bottom, int top) {
    LitArea area;
    for (int y = bottom; y < top; ++y)
        for (int x = 0; x < frame.width; ++x) {
            if (!lit(frame, x, y)) continue;
            if (area.first < 0 || x < area.first) area.first = x;
            if (x > area.last) area.last = x;
        }
    return area;
}
int litOutside(const PresentedFrame& frame, int left, int bottom, int right, int top) {
    int count = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
            if (lit(frame, x, y) && !(x >= left && x < right && y >= bottom && y < top)) ++count;
    return count;
}
int litAnywhere(const PresentedFrame& frame) { return litOutside(frame, 0, 0, 0, 0); }

// Text as the overlays draw it: light grey, which no cell colour of these tests is.
bool textGrey(const Rgb& c) {
    return c.red >= 128 && std::abs(c.red - c.green) <= 8 && std::abs(c.green - c.blue) <= 8;
}
int textPixelsIn(const PresentedFrame& frame, int left, int bottom, int right, int top) {
    int count = 0;
    for (int y = bottom; y < top; ++y)
        for (int x = left; x < right; ++x) count += textGrey(frame.at(x, y));
    return count;
}

class OverlaysTest : public testing::Test {
protected:
    void SetUp() override {
        glContextCalls.swapBuffers = readBackAndSwap;
        clockCalls.readFrequency = steppedFrequency;
        clockCalls.readCounter = steppedCounter;
        clockCalls.readTickCount = steppedTickCount;
        dateTimeCalls = {fakeLocalTime, fakeDate, fakeTime};
        clockCount = 0;
        dateTimeQueries = 0;
        textMinutes.clear();
        effect.settings().drawOutlined = 0;
        effect.settings().randomColours = 0;
    }
    void TearDown() override { effect.stop(); }

    // Starts on an empty 16 x 12 grid, or with the cells given (age 1).
    void start(const std::vector<std::pair<int, int>>& cells = {}) {
        ASSERT_TRUE(effect.start(window.window(), window.dc(), Windowed, settings));
        ShownColony& shown = *effect.colonies().primary();
        shown.look.cellSize = 30.0f;
        shown.look.holeSize = 0.0f;
        ASSERT_TRUE(shown.colony.allocate(16, 12));
        for (auto [x, y] : cells) shown.colony.grid().placeCell(x, y);
    }
    const PresentedFrame& paint() {
        effect.paint(window.window());
        return presented;
    }
    // The frame that the overlay state shows for a text on a black window.
    PresentedFrame textAlone(const char* text, float x, float y, int alignment) {
        glClear(GL_COLOR_BUFFER_BIT);
        EXPECT_TRUE(effect.overlays().drawLine(x, y, alignment, text));
        return readBackBuffer();
    }

    Replaced<GlContextCalls> glContext_{glContextCalls};
    Replaced<ClockCalls> clock_{clockCalls};
    Replaced<DateTimeCalls> dateTime_{dateTimeCalls};
    TestWindow window{windowWidth, windowHeight};
    SaverSettings settings;
    LifeEffect effect;
};

TEST_F(OverlaysTest, TheFrameRateShowsZeroForASecondThenTheFramesCounted) {
    settings.showFrameRate = 1;
    start();
    const PresentedFrame zero = textAlone("0 fps", 1, 48, text_alignment::left);
    const PresentedFrame sixtyTwo = textAlone("62 fps", 1, 48, text_alignment::left);
    // The texts show at the top left, in their own characters.
    EXPECT_GT(litColumns(zero, upperLine, upperLine + unit).first, 0);
    EXPECT_EQ(litOutside(zero, unit, upperLine, 6 * unit, upperLine + unit), 0);
    EXPECT_EQ(litOutside(sixtyTwo, unit, upperLine, 7 * unit, upperLine + unit), 0);
    ASSERT_NE(zero.pixels, sixtyTwo.pixels);

    // 60 frames a second; the frame at exactly one second is still in the first period.
    for (int frame = 0; frame <= 60; ++frame) {
        EXPECT_EQ(paint().pixels, zero.pixels) << "frame " << frame;
        advanceSixtiethOfASecond();
    }
    EXPECT_EQ(paint().pixels, sixtyTwo.pixels) << "62 frames, the one that ended the period included";
    EXPECT_EQ(effect.overlays().frameRateCount().framesCounted, 0);
}

TEST_F(OverlaysTest, WithBothOverlaysOffNothingIsCountedOrDrawn) {
    dateText = "01/02/2003";
    timeText = "12:05:00";
    start();
    for (int frame = 0; frame < 70; ++frame) {
        const PresentedFrame& shown = paint();
        ASSERT_EQ(litAnywhere(shown), 0) << "frame " << frame;
        advanceSixtiethOfASecond();
    }
    EXPECT_FALSE(effect.overlays().counting());
    EXPECT_EQ(effect.overlays().frameRateCount().framesCounted, 0);
    EXPECT_EQ(effect.overlays().frameRateCount().shownFrameRate, 0);
    EXPECT_EQ(dateTimeQueries, 0);
}

TEST_F(OverlaysTest, DateAndTimeAreRightAlignedAndSwapLinesWithTheMinute) {
    // Ten percent signs would show as five if the date were taken as a format.
    dateText = "%%%%%%%%%%";
    timeText = "12:05:00";
    settings.showDateTime = 1;
    start();
    const int right = 99 * unit;
    struct Case {
        WORD minute;
        int dateLine;
        int timeLine;
    };
    for (const Case& c : {Case{6, upperLine, lowerLine}, Case{5, lowerLine, upperLine}}) {
        SCOPED_TRACE(testing::Message() << "minute " << c.minute);
        minuteNow = c.minute;
        const PresentedFrame& shown = paint();
        const LitArea date = litColumns(shown, c.dateLine, c.dateLine + unit);
        const LitArea time = litColumns(shown, c.timeLine, c.timeLine + unit);
        EXPECT_GE(date.first, right - 10 * unit);
        EXPECT_LT(date.first, right - 9 * unit);
        EXPECT_GE(time.first, right - 8 * unit);
        EXPECT_LT(time.first, right - 7 * unit);
        for (const LitArea& line : {date, time}) {
            EXPECT_GE(line.last, right - unit);
            EXPECT_LT(line.last, right);
        }
        EXPECT_EQ(litOutside(shown, right - 10 * unit, lowerLine, right, upperLine + unit), 0);
    }

    // A failed date or time text: neither is drawn in that frame.
    for (const char** failing : {&dateText, &timeText}) {
        const char* kept = *failing;
        *failing = nullptr;
        EXPECT_EQ(litAnywhere(paint()), 0);
        *failing = kept;
    }
}

// The reading that picks the lines also makes the texts: with a reading of their
// own, a frame at a minute's end could put the next minute's time on the line of
// the minute before.
TEST_F(OverlaysTest, TheDateAndTimeTextsAreMadeFromTheReadingThatPlacesThem) {
    dateText = "1/2/2003";
    timeText = "12:07:00";
    settings.showDateTime = 1;
    start();
    minuteNow = 7;
    paint();
    EXPECT_EQ(textMinutes, (std::vector<int>{7, 7}));
}

TEST_F(OverlaysTest, CellsAfterAnOverlayAreDrawnExactlyAsWithout) {
    dateText = "01/02/2003";
    timeText = "12:05:00";
    for (int32_t rounded : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "rounded " << rounded);
        effect.settings().drawRounded = rounded;
        effect.settings().backgroundColour = 0x00402010;
        // Cells all over, the top row under the overlays included.
        start({{0, 11}, {1, 11}, {2, 11}, {14, 11}, {15, 11}, {5, 5}, {6, 5}, {7, 6}, {9, 0}});
        const PresentedFrame without = paint();
        effect.overlays().start(true, true);
        EXPECT_NE(paint().pixels, without.pixels) << "the overlays show";
        effect.overlays().start(false, false);
        EXPECT_EQ(paint().pixels, without.pixels);
        effect.stop();
    }
}

// Over a colony that fills the corner, in each look and with the brightest
// cells, the middle of every stroke shows the text's own light grey and the
// rest of its line is dimmed well below it (text added to the cells, without
// the dim box, fails both).
TEST_F(OverlaysTest, TheTextStaysReadableOverCellsThatCoverIt) {
    settings.showFrameRate = 1;
    std::vector<std::pair<int, int>> everyCell;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) everyCell.emplace_back(x, y);
    struct Case {
        const char* look;
        int32_t outlined;
        int32_t rounded;
        int32_t youngColour;
    };
    const Case cases[] = {{"outlined yellow", 1, 0, 0x0000FFFF},
                          {"outlined white", 1, 0, 0x00FFFFFF},
                          {"rounded white", 0, 1, 0x00FFFFFF},
                          {"plain white", 0, 0, 0x00FFFFFF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.look);
        effect.settings().drawOutlined = c.outlined;
        effect.settings().drawRounded = c.rounded;
        effect.settings().youngColour = c.youngColour;
        start(everyCell);
        // Cells wider than their spacing, so that they cover every pixel but the holes.
        effect.colonies().primary()->look.cellSize = 60.0f;
        effect.colonies().primary()->look.holeSize = c.outlined ? 20.0f : 0.0f;
        const PresentedFrame alone = textAlone("0 fps", 1, 48, text_alignment::left);
        const PresentedFrame& shown = paint();
        int strokes = 0, dimmed = 0;
        for (int y = upperLine; y < upperLine + unit; ++y)
            for (int x = unit; x < 6 * unit; ++x) {
                const Rgb reference = alone.at(x, y), pixel = shown.at(x, y);
                if (reference.red >= 225) {  // a stroke's middle: the text's own grey alone
                    ++strokes;
                    ASSERT_TRUE(textGrey(pixel) && pixel.red >= 200) << pixel << " at " << x << ", " << y;
                } else if (reference.red == 0) {
                    ++dimmed;
                    ASSERT_LE(std::max({pixel.red, pixel.green, pixel.blue}), 110) << pixel << " at " << x << ", " << y;
                }
            }
        EXPECT_GT(strokes, 20);
        EXPECT_GT(dimmed, 100);
        effect.stop();
    }
}

// A colony started from a gallery pattern names it at the bottom left of the
// window, at full strength for six seconds, then fading out in a few steps.
TEST_F(OverlaysTest, APatternsCaptionShowsForSixSecondsThenFadesAway) {
    effect.settings().seeding = gallerySeeding;
    std::snprintf(effect.settings().galleryPattern, sizeof effect.settings().galleryPattern, "Glider");
    ASSERT_TRUE(effect.start(window.window(), window.dc(), Windowed, settings));
    // Three lines of 15 pixels, 15 pixels above the bottom, from 10 pixels in.
    const auto captionPixels = [&] { return textPixelsIn(presented, 0, 0, windowWidth / 2, 100); };
    paint();
    EXPECT_GT(captionPixels(), 150) << "the glider's name, rule and kind";
    EXPECT_EQ(textPixelsIn(presented, 0, 100, windowWidth, windowHeight), 0) << "nothing else is text";
    const CaptionText& text = effect.colonies().primary()->caption.text();
    ASSERT_EQ(text.lineCount, 3);
    EXPECT_STREQ(text.lines[0], "Glider");
    EXPECT_STREQ(text.lines[1], "Rule: Life");
    EXPECT_NEAR(effect.colonies().secondsUntilCaptionChange(), 6.0, 0.01);

    clockCount += 600 * 6 + 300;  // halfway through the fade
    const PresentedFrame fading = paint();
    EXPECT_GT(captionPixels(), 0);
    int brightest = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < windowWidth / 2; ++x)
            if (textGrey(fading.at(x, y))) brightest = std::max(brightest, fading.at(x, y).red);
    EXPECT_LT(brightest, 180) << "fainter than at full strength";
    // The next frame it needs is at its next step, not at the next display refresh.
    const double nextStep = caption_timing::shownSeconds + 6 * caption_timing::levelSeconds;
    EXPECT_NEAR(effect.colonies().secondsUntilCaptionChange(), nextStep - 6.5, 0.002);

    clockCount += 600 * 2;
    EXPECT_LE(effect.colonies().secondsUntilCaptionChange(), 0.0) << "the frame that takes it away is due";
    paint();
    EXPECT_EQ(captionPixels(), 0);
    EXPECT_EQ(effect.colonies().secondsUntilCaptionChange(), HUGE_VAL) << "no frame for it once gone";
}

// No caption with the switch off, for a soup, or in the preview miniature.
TEST_F(OverlaysTest, NoCaptionWhenSwitchedOffForASoupOrInThePreview) {
    struct Case {
        const char* what;
        int32_t seeding;
        int32_t showPatternNames;
        RunMode mode;
    };
    const Case cases[] = {{"switched off", gallerySeeding, 0, Windowed},
                          {"a soup", soupSeeding, 1, Windowed},
                          {"the preview", gallerySeeding, 1, Preview}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        effect.settings().seeding = c.seeding;
        effect.settings().showPatternNames = c.showPatternNames;
        ASSERT_TRUE(effect.start(window.window(), window.dc(), c.mode, settings));
        paint();
        EXPECT_EQ(textPixelsIn(presented, 0, 0, windowWidth, windowHeight), 0);
        EXPECT_FALSE(effect.colonies().primary()->caption.shown());
        effect.stop();
    }
}

TEST_F(OverlaysTest, WithoutTheFontNoTextIsDrawnButFramesAreCounted) {
    settings.showFrameRate = 1;
    settings.showDateTime = 1;
    dateText = "01/02/2003";
    timeText = "12:05:00";
    start();
    effect.overlays().releaseFontTexture(true);
    effect.overlays().fontImage().reset();  // as when the resource is missing or damaged
    EXPECT_EQ(litAnywhere(paint()), 0);
    EXPECT_EQ(effect.overlays().frameRateCount().framesCounted, 1);
}

TEST_F(OverlaysTest, EachNewContextGetsItsOwnFontTexture) {
    settings.showFrameRate = 1;
    start();
    TestWindow second(windowWidth, windowHeight);
    ASSERT_TRUE(effect.attachWindow(second.window(), second.dc()));
    ASSERT_TRUE(glIsTexture(effect.overlays().fontImage().textureName));
    glBindTexture(GL_TEXTURE_2D, effect.overlays().fontImage().textureName);
    GLint width = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    EXPECT_EQ(width, 256);

    effect.paint(second.window());
    EXPECT_GT(litColumns(presented, upperLine, upperLine + unit).first, 0);
    effect.stop();
    EXPECT_EQ(effect.overlays().fontImage().textureName, 0u);
    EXPECT_NE(effect.overlays().fontImage().pixels, nullptr) << "the picture stays for the next window";
}

// The labels' warm light: neither the overlays' grey nor a colour of the ramp
// from yellow through red to blue that these tests' cells take.
bool labelLight(const Rgb& c) { return c.red >= 160 && c.blue >= 80 && c.red - c.blue >= 30 && c.green >= c.blue; }
bool brightCell(const Rgb& c) { return std::max({c.red, c.green, c.blue}) >= 200 && !labelLight(c) && !textGrey(c); }

// The pixels of a frame that pass the test, and the box that holds them
// (from the bottom left, right and top excluded).
struct PixelsFound {
    int count = 0;
    int left = INT32_MAX, bottom = INT32_MAX, right = INT32_MIN, top = INT32_MIN;
};
PixelsFound pixelsWhere(const PresentedFrame& frame, bool (*test)(const Rgb&)) {
    PixelsFound found;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            if (!test(frame.at(x, y))) continue;
            ++found.count;
            found.left = std::min(found.left, x), found.right = std::max(found.right, x + 1);
            found.bottom = std::min(found.bottom, y), found.top = std::max(found.top, y + 1);
        }
    return found;
}
// How far apart two boxes lie, in pixels along the axis where they are furthest apart (0: they touch or overlap).
int distanceBetween(const PixelsFound& a, const PixelsFound& b) {
    return std::max({0, a.left - b.right, b.left - a.right, a.bottom - b.top, b.bottom - a.top});
}

// Steps the colonies on the test's clock, drawing each generation (a view
// moves on by frames) or nothing; the generations after which the primary was
// sown afresh, or -1.
int stepGenerations(LifeEffect& effect, HWND window, int generations) {
    const uint32_t sowing = effect.colonies().primary()->colony.sowingCount();
    const int64_t interval = int64_t(std::ceil(effect.colonies().stepInterval() * 600.0f)) + 1;
    for (int generation = 1; generation <= generations; ++generation) {
        clockCount += interval;
        if (window != nullptr)
            effect.drawFrame(window, nullptr);
        else
            effect.colonies().stepWhenDue(effect.settings());
        if (effect.colonies().primary()->colony.sowingCount() != sowing) return generation;
    }
    return -1;
}

// Steps a soup until its census finds nothing but objects, then on until the
// labels have faded in; false when it found none in that many generations.
bool stepUntilSettled(LifeEffect& effect, int generations) {
    for (int generation = 0; generation < generations; ++generation) {
        stepGenerations(effect, nullptr, 1);
        const ObjectCensus& census = *effect.colonies().primary()->census;
        if (census.generationsSinceSeparation() != 0 || census.tally().unseparatedGroups > 0 ||
            census.tally().objects < 10)
            continue;
        // A fade's length in generations; a soup sown afresh meanwhile starts the search again.
        if (stepGenerations(effect, nullptr, 40) == -1) return true;
    }
    return false;
}

// A soup without bursting settles into still lifes and oscillators, each of
// them named beside it. With the box off, or in the preview miniature, no
// census and no label.
TEST_F(OverlaysTest, ASettledSoupNamesItsObjectsBesideThem) {
    effect.settings().bursting = 0;
    for (int32_t named : {1, 0}) {
        SCOPED_TRACE(named ? "named" : "switched off");
        effect.settings().nameObjects = named;
        ASSERT_TRUE(effect.start(window.window(), window.dc(), Windowed, settings));
        if (named)
            ASSERT_TRUE(stepUntilSettled(effect, 30000));
        else
            stepGenerations(effect, nullptr, 500);
        const PixelsFound labels = pixelsWhere(paint(), labelLight);
        if (named) {
            CreateDirectoryA("screenshots", nullptr);
            EXPECT_TRUE(presented.screenshot().saveBmp("screenshots\\labels-settled-soup.bmp"));
            EXPECT_GT(labels.count, 300) << "several labels";
        } else {
            EXPECT_EQ(labels.count, 0);
            EXPECT_EQ(effect.colonies().primary()->census, nullptr);
        }
        effect.stop();
    }
    effect.settings().nameObjects = 1;
    ASSERT_TRUE(effect.start(window.window(), window.dc(), Preview, settings));
    EXPECT_EQ(effect.colonies().primary()->census, nullptr) << "the preview miniature names nothing";
}

// The view follows a lightweight spaceship across the plane; its label stays
// beside it, frames hundreds of cells apart, and keeps off the caption, which
// is at the bottom left for the first seconds: three lines of 15 pixels from
// 15 pixels above the bottom, from 10 pixels in.
TEST_F(OverlaysTest, ASpaceshipsLabelFollowsItAcrossThePlane) {
    effect.settings().seeding = gallerySeeding;
    std::snprintf(effect.settings().galleryPattern, sizeof effect.settings().galleryPattern, "Lightweight spaceship");
    effect.settings().nameObjects = 1;
    ASSERT_TRUE(effect.start(window.window(), window.dc(), Windowed, settings));
    paint();  // the caption's clock starts
    ASSERT_EQ(stepGenerations(effect, window.window(), 60), -1);
    const double startX = effect.colonies().primary()->view.frame().centreX;
    const PresentedFrame early = paint();
    ASSERT_TRUE(effect.colonies().primary()->caption.shown());
    ASSERT_EQ(stepGenerations(effect, window.window(), 400), -1);
    const PresentedFrame later = paint();
    EXPECT_GT(std::abs(effect.colonies().primary()->view.frame().centreX - startX), 150.0) << "the view moved on";
    CreateDirectoryA("screenshots", nullptr);
    EXPECT_TRUE(early.screenshot().saveBmp("screenshots\\labels-spaceship-early.bmp"));
    EXPECT_TRUE(later.screenshot().saveBmp("screenshots\\labels-spaceship-later.bmp"));
    for (const PresentedFrame* frame : {&early, &later}) {
        const PixelsFound label = pixelsWhere(*frame, labelLight), ship = pixelsWhere(*frame, brightCell);
        ASSERT_GT(label.count, 100);
        ASSERT_GT(ship.count, 0);
        EXPECT_LE(distanceBetween(label, ship), 20) << "beside the ship";
    }
    const PixelsFound caption = pixelsWhere(early, textGrey);
    EXPECT_GT(caption.count, 150) << "the caption shows";
    int labelInCaption = 0;
    for (int y = 15; y < 60; ++y)
        for (int x = 0; x < caption.right + 3; ++x) labelInCaption += labelLight(early.at(x, y));
    EXPECT_EQ(labelInCaption, 0);
}

}  // namespace
