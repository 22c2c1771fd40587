#include "life/caption.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "rules/named_rules.h"
#include "rules/rule_notation.h"

namespace {

const char* ruleName(const LifeRule& rule, RuleText& notation) {
    const int32_t named = namedRuleIndex(rule);
    if (named >= 0) return namedRules[named].name;
    notation = ruleText(rule);
    return notation.text;
}

constexpr size_t lineSize = sizeof CaptionText::lines[0];

char* nextLine(CaptionText& caption) { return caption.lines[caption.lineCount++]; }

// Where a line of at most width characters of rest ends: at the last space it
// reaches or after the last separator of a path in it, else at the width.
size_t lineBreak(const char* rest, size_t width) {
    for (size_t end = width; end > 0; --end)
        if (rest[end] == ' ' || rest[end - 1] == '\\' || rest[end - 1] == '/') return end;
    return width;
}

}  // namespace

CaptionText captionFor(const PatternSequence::Sowing& sowing, const LifeRule& rule) {
    CaptionText caption;
    if (sowing.pattern == nullptr) {
        if (sowing.refusal[0] != '\0') std::snprintf(nextLine(caption), lineSize, "%s", sowing.refusal);
        return caption;
    }
    const Pattern& pattern = *sowing.pattern;
    std::snprintf(nextLine(caption), lineSize, "%s",
                  pattern.name[0] != '\0' ? pattern.name : "A pattern without a name");
    RuleText notation;
    std::snprintf(nextLine(caption), lineSize, "Rule: %s", ruleName(rule, notation));
    if (pattern.comment[0] != '\0') std::snprintf(nextLine(caption), lineSize, "%s", pattern.comment);
    return caption;
}

CaptionText fittedCaption(const CaptionText& text, int32_t width) {
    if (text.lineCount != 1 || width <= 0) return text;
    CaptionText fitted;
    const char* rest = text.lines[0];
    while (*rest != '\0' && fitted.lineCount < CaptionText::maxLines) {
        size_t length = std::strlen(rest);
        if (length > size_t(width)) length = lineBreak(rest, size_t(width));
        std::snprintf(nextLine(fitted), lineSize, "%.*s", int(length), rest);
        rest += length;
        while (*rest == ' ') ++rest;
    }
    return fitted;
}

int32_t captionLevel(double elapsedSeconds) {
    using namespace caption_timing;
    if (elapsedSeconds < shownSeconds) return levels;
    const double steps = std::floor((elapsedSeconds - shownSeconds) / levelSeconds);
    return steps >= levels - 1 ? 0 : levels - 1 - int32_t(steps);
}

double secondsUntilLevelChange(double elapsedSeconds) {
    using namespace caption_timing;
    const int32_t level = captionLevel(elapsedSeconds);
    if (level == 0) return HUGE_VAL;
    return shownSeconds + (levels - level) * levelSeconds - elapsedSeconds;
}

void Caption::show(const CaptionText& text) {
    text_ = text;
    timer_.reset();
    drawnLevel_ = 0;
}

float Caption::opacityToDraw(const ClockCalls& clock) {
    if (!shown()) return 0.0f;
    if (!timer_) timer_.emplace(clock);
    drawnLevel_ = captionLevel(timer_->elapsedSeconds());
    if (drawnLevel_ == 0) text_ = CaptionText();  // faded: gone for good
    return float(drawnLevel_) / float(caption_timing::levels);
}

double Caption::secondsUntilChange() {
    if (!shown()) return HUGE_VAL;
    if (!timer_) return 0.0;
    const double elapsed = timer_->elapsedSeconds();
    if (captionLevel(elapsed) != drawnLevel_) return 0.0;
    return secondsUntilLevelChange(elapsed);
}
