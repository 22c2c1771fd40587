#pragma once
// The caption of a colony that starts from a pattern: its name, its rule and
// its first comment line, or one line on why a soup runs instead. It shows for
// a while, then fades out in a few visible steps, so that the frames it needs
// while fading stay few.

#include <cstdint>
#include <optional>

#include "common/frame_timer.h"
#include "patterns/pattern_sequence.h"
#include "rules/life_rule.h"

namespace caption_timing {
constexpr double shownSeconds = 6.0;  // at full strength
constexpr double fadeSeconds = 1.5;   // from full strength to nothing
constexpr int32_t levels = 16;        // of strength while it fades: about 11 frames a second
constexpr double levelSeconds = fadeSeconds / levels;
}  // namespace caption_timing

struct CaptionText {
    static constexpr int32_t maxLines = 3;
    char lines[maxLines][320] = {};
    int32_t lineCount = 0;  // 0: no caption
};

// What a sowing says: for a pattern, its name, "Rule: " and the rule it runs
// by (a named rule's name, else its notation), and its comment when it has
// one; for a refusal, that line alone; nothing for a plain soup.
CaptionText captionFor(const PatternSequence::Sowing& sowing, const LifeRule& rule);
// The caption in lines of width characters: a refusal, one line, runs on over
// up to maxLines lines broken at spaces and after paths' separators, so that
// where it looked for a rule file shows; a pattern's lines stay as they are,
// to be cut to the width.
CaptionText fittedCaption(const CaptionText& text, int32_t width);

// The caption's strength, in steps from caption_timing::levels (full) down to
// 0 (gone), elapsedSeconds after it first showed.
int32_t captionLevel(double elapsedSeconds);
// Seconds from then until the level changes; HUGE_VAL once it is 0.
double secondsUntilLevelChange(double elapsedSeconds);

// One colony's caption and its clock, which starts when it is first drawn.
class Caption {
public:
    void show(const CaptionText& text);
    void hide() { show(CaptionText()); }
    const CaptionText& text() const { return text_; }
    bool shown() const { return text_.lineCount > 0; }

    // The strength to draw it at now, from 0 to 1; starts its clock.
    float opacityToDraw(const ClockCalls& clock);
    // Seconds from now until the strength drawn last would change: 0 or less
    // when it has not been drawn yet, HUGE_VAL when there is nothing to draw.
    double secondsUntilChange();

private:
    CaptionText text_;
    std::optional<FrameTimer> timer_;
    int32_t drawnLevel_ = 0;
};
