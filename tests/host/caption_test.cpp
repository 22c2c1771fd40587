#include "life/caption.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "life/overlay_layout.h"
#include "patterns/pattern_gallery.h"
#include "rules/named_rules.h"

namespace {

std::vector<std::string> linesOf(const CaptionText& caption) {
    return std::vector<std::string>(caption.lines, caption.lines + caption.lineCount);
}

Pattern patternFrom(const std::string& rle) {
    Pattern pattern;
    EXPECT_TRUE(readPattern(PatternFormat::rle, rle.data(), rle.size(), pattern).ok) << rle;
    return pattern;
}

TEST(CaptionText, NamesThePatternItsRuleAndItsFirstComment) {
    Pattern glider;
    ASSERT_TRUE(readGalleryPattern(galleryPatternIndex("Glider"), glider).ok);
    const Pattern commented = patternFrom("#N Bunnies\n#C found in 1986\nx = 1, y = 1\no!");
    const Pattern plain = patternFrom("x = 1, y = 1\no!");
    const LifeRule highLife = parseRule("B36/S23").rule, custom = parseRule("B36/S245").rule;
    struct Case {
        const Pattern* pattern;
        LifeRule rule;  // that it runs by
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {&glider, conwayRule, {"Glider", "Rule: Life", "Spaceship"}},
        {&commented, highLife, {"Bunnies", "Rule: HighLife", "found in 1986"}},
        {&commented, custom, {"Bunnies", "Rule: B36/S245", "found in 1986"}},
        {&plain, conwayRule, {"A pattern without a name", "Rule: Life"}},
    };
    for (const Case& c : cases) {
        PatternSequence::Sowing sowing;
        sowing.pattern = c.pattern;
        EXPECT_EQ(linesOf(captionFor(sowing, c.rule)), c.lines) << c.lines[0];
    }

    // A soup says why, in one line, when a pattern or file could not be used;
    // otherwise it has no caption.
    PatternSequence::Sowing soup;
    EXPECT_EQ(captionFor(soup, conwayRule).lineCount, 0);
    std::snprintf(soup.refusal, sizeof soup.refusal, "A soup runs instead: big.rle cannot be used.");
    EXPECT_EQ(linesOf(captionFor(soup, conwayRule)), (std::vector<std::string>{soup.refusal}));
}

// A refusal runs on over the caption's lines, broken after the last word or
// part of a path that fits; a pattern's lines are left to be cut.
TEST(CaptionText, ARefusalIsBrokenIntoLinesOfTheWidthAtSpaces) {
    const struct {
        std::vector<std::string> lines;
        std::vector<std::string> fitted;  // at 12 characters a line
    } cases[] = {
        {{"Short."}, {"Short."}},
        {{"The rule Foo was not found."}, {"The rule Foo", "was not", "found."}},
        {{"Looked in C:\\patterns\\Rules and mine."}, {"Looked in", "C:\\patterns\\", "Rules and"}},
        {{"In C:/patterns/Rules and mine."}, {"In C:/", "patterns/", "Rules and"}},
        {{"A word_longer_than_the line."}, {"A", "word_longer_", "than_the"}},  // a word past the width is cut
        {{"The rule Foo was not found there."}, {"The rule Foo", "was not", "found there."}},
        {{"Name", "Rule: Life longer than a line"}, {"Name", "Rule: Life longer than a line"}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        CaptionText text;
        for (const std::string& line : c.lines)
            std::snprintf(text.lines[text.lineCount++], sizeof text.lines[0], "%s", line.c_str());
        EXPECT_EQ(linesOf(fittedCaption(text, 12)), c.fitted) << (c.lines.empty() ? "none" : c.lines[0]);
    }
}

TEST(CaptionFade, FullForSixSecondsThenSteppingDownToNothing) {
    using namespace caption_timing;
    struct Case {
        double seconds;
        int32_t level;
    };
    const Case cases[] = {{0.0, levels},
                          {5.999, levels},
                          {6.0, levels - 1},
                          {6.0 + levelSeconds * 1.5, levels - 2},
                          {6.0 + fadeSeconds - levelSeconds * 1.5, 1},
                          {6.0 + fadeSeconds - levelSeconds * 0.5, 0},
                          {6.0 + fadeSeconds, 0},
                          {3600.0, 0}};
    for (const Case& c : cases) EXPECT_EQ(captionLevel(c.seconds), c.level) << c.seconds;
    EXPECT_DOUBLE_EQ(secondsUntilLevelChange(2.0), 4.0);
    EXPECT_EQ(secondsUntilLevelChange(6.0 + fadeSeconds), HUGE_VAL);
}

// A loop that draws only when the level would change, as the idle-cheap loop
// does: few frames while it fades, none once it has gone.
TEST(CaptionFade, WhileFadingAFrameIsDueAtMostFifteenTimesASecondAndNoneAfter) {
    double now = 0.0, lastFrame = 0.0;
    int32_t frames = 0, level = captionLevel(now);
    for (double wait = secondsUntilLevelChange(now); wait != HUGE_VAL; wait = secondsUntilLevelChange(now)) {
        ASSERT_GT(wait, 0.0) << "at " << now;
        now += wait + 1e-9;
        const int32_t next = captionLevel(now);
        ASSERT_NE(next, level) << "a frame for nothing at " << now;
        if (frames > 0) EXPECT_GE(now - lastFrame, 1.0 / 15.0) << "at " << now;
        level = next;
        lastFrame = now;
        ++frames;
        ASSERT_LT(frames, 100);
    }
    EXPECT_EQ(level, 0);
    EXPECT_EQ(frames, caption_timing::levels);  // one a level, the last one gone
    EXPECT_LT(now, caption_timing::shownSeconds + caption_timing::fadeSeconds + 0.01);
}

// A clock that the test sets, in milliseconds.
int64_t clockMilliseconds = 0;
ClockCalls testClock() {
    ClockCalls clock = {};
    clock.readFrequency = [](int64_t* frequency) {
        *frequency = 1000;
        return true;
    };
    clock.readCounter = [](int64_t* count) {
        *count = clockMilliseconds;
        return true;
    };
    clock.readTickCount = [] { return uint32_t(clockMilliseconds); };
    return clock;
}

TEST(CaptionFade, TheClockStartsAtTheFirstDrawAndTheCaptionGoesOnceFaded) {
    const ClockCalls clock = testClock();
    clockMilliseconds = 5000;
    Caption caption;
    EXPECT_EQ(caption.secondsUntilChange(), HUGE_VAL) << "nothing to show";
    CaptionText text;
    std::snprintf(text.lines[0], sizeof text.lines[0], "Glider");
    text.lineCount = 1;
    caption.show(text);
    EXPECT_LE(caption.secondsUntilChange(), 0.0) << "not drawn yet";
    clockMilliseconds += 2000;  // a slow start: the six seconds run from the first frame
    EXPECT_EQ(caption.opacityToDraw(clock), 1.0f);
    EXPECT_NEAR(caption.secondsUntilChange(), 6.0, 1e-6);
    clockMilliseconds += 6000;
    EXPECT_LE(caption.secondsUntilChange(), 0.0);
    EXPECT_EQ(caption.opacityToDraw(clock), 15.0f / 16.0f);
    EXPECT_GT(caption.secondsUntilChange(), 0.0);
    clockMilliseconds += 2000;
    EXPECT_EQ(caption.opacityToDraw(clock), 0.0f);
    EXPECT_FALSE(caption.shown());
    EXPECT_EQ(caption.secondsUntilChange(), HUGE_VAL);

    caption.show(text);  // a new start shows again, from full strength
    EXPECT_EQ(caption.opacityToDraw(clock), 1.0f);
    caption.hide();
    EXPECT_EQ(caption.opacityToDraw(clock), 0.0f);
}

TEST(CaptionLayout, BottomLeftOfTheColonysAreaInCharactersSizedForTheDpi) {
    struct Case {
        PixelRect area;  // client pixels, y downwards
        int32_t dpi;
        CaptionLayout layout;
    };
    const int32_t clientHeight = 1024;
    const Case cases[] = {
        {{0, 0, 1024, 768}, 96, {10, 15, 10, 256 + 15, 100}},
        {{1024, 0, 2304, 1024}, 144, {15, 22.5f, 1039, 22.5f, 83}},
        {{0, 0, 15, 100}, 96, {10, 15, 10, 924 + 15, 0}},  // too narrow for a character
    };
    for (const Case& c : cases) {
        const CaptionLayout layout = captionLayout(c.area, clientHeight, c.dpi);
        EXPECT_FLOAT_EQ(layout.characterWidth, c.layout.characterWidth);
        EXPECT_FLOAT_EQ(layout.characterHeight, c.layout.characterHeight);
        EXPECT_FLOAT_EQ(layout.left, c.layout.left);
        EXPECT_FLOAT_EQ(layout.bottom, c.layout.bottom);
        EXPECT_EQ(layout.charactersPerLine, c.layout.charactersPerLine);
    }
}

}  // namespace

// What labels must leave free: the caption's lines with their dim boxes, its
// longest line cut where the layout cuts it.
TEST(CaptionLayout, TheCaptionCoversItsLinesAndTheirBoxesUpFromItsBottomLine) {
    const int32_t clientHeight = 1024;
    const CaptionLayout layout = captionLayout({0, 0, 1024, 768}, clientHeight, 96);
    const int32_t lengths[] = {5, 12, 3};
    // Lines of 15 pixels whose last ends a line above the area's bottom, boxes a
    // quarter of a character wider than the text.
    EXPECT_EQ(captionRect(layout, lengths, 3, clientHeight), (PixelRect{7, 768 - 15 - 45, 133, 768 - 15}));
    const int32_t tooLong[] = {400};
    EXPECT_EQ(captionRect(layout, tooLong, 1, clientHeight).right, 10 + 100 * 10 + 3);
}
