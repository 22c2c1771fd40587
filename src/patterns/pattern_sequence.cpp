#include "patterns/pattern_sequence.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "patterns/pattern_gallery.h"
#include "patterns/pattern_placement.h"

namespace {

const char* baseName(const char* path) {
    const char* name = path;
    for (const char* c = path; *c != '\0'; ++c)
        if (*c == '/' || *c == '\\') name = c + 1;
    return name;
}

}  // namespace

void PatternSequence::addGallery() {
    for (int32_t index = 0; index < galleryPatternCount; ++index) addGalleryPattern(index);
}

PatternRead PatternSequence::addGalleryPattern(int32_t index) {
    Pattern pattern;
    const PatternRead read = readGalleryPattern(index, pattern);
    return read.ok ? add(std::move(pattern)) : read;
}

PatternRead PatternSequence::addFile(const char* fileName, const char* text, size_t length) {
    Pattern pattern;
    const PatternRead read = readPattern(patternFormatFor(fileName, text, length), text, length, pattern);
    if (!read.ok) return read;
    if (pattern.name[0] == '\0' && fileName != nullptr)
        std::snprintf(pattern.name, sizeof pattern.name, "%s", baseName(fileName));
    return add(std::move(pattern));
}

PatternRead PatternSequence::add(Pattern&& pattern) {
    PatternRead result = {true, {}};
    if (!patterns_.push_back(std::move(pattern))) {
        result.ok = false;
        std::snprintf(result.message, sizeof result.message, "Only the first %d patterns are used.",
                      int(maxSequencePatterns));
    }
    return result;
}

void PatternSequence::clear() {
    patterns_.clear();
    next_ = 0;
}

bool PatternSequence::sowNext(Colony& colony) {
    lastSowing_ = Sowing();
    if (!patterns_.empty()) {
        const Pattern& pattern = patterns_[size_t(next_)];
        next_ = (next_ + 1) % size();
        if (place(colony, pattern)) {
            lastSowing_.pattern = &pattern;
            return true;
        }
    }
    colony.returnToOwnSize();
    colony.setRule(ruleChoice.rule);
    colony.grid().sprinkleSoup(colony.random());
    return false;
}

bool PatternSequence::place(Colony& colony, const Pattern& pattern) {
    char* refusal = lastSowing_.refusal;
    const size_t room = sizeof lastSowing_.refusal;
    const GridFit fit = gridToHold(colony.ownSize(), colony.room(), pattern.width, pattern.height);
    if (!fit.fits) {
        const ColonySize most = colony.room().columns > 0 ? colony.room() : colony.ownSize();
        std::snprintf(refusal, room, "%s needs %d x %d cells; %s %d x %d.", pattern.name, int(pattern.width),
                      int(pattern.height), colony.room().columns > 0 ? "this monitor shows at most" : "the colony is",
                      int(most.columns), int(most.rows));
        return false;
    }
    if (!colony.resizeGrid(fit.size)) {
        std::snprintf(refusal, room, "%s needs %d x %d cells, for which there is not enough memory.", pattern.name,
                      int(fit.size.columns), int(fit.size.rows));
        return false;
    }
    const LifeRule rule = effectiveRule(ruleChoice, pattern.namesRule, pattern.rule);
    const ColonyFit ruleFit = ruleFitsColony(rule, colony.grid().columns(), colony.grid().rows());
    if (!ruleFit.ok) {
        std::snprintf(refusal, room, "%s: %s", pattern.name, ruleFit.message);
        return false;
    }
    colony.setRule(rule);
    const PatternPlacement placement =
        placePattern(colony.grid(), pattern, colony.rule().states, true, colony.random());
    if (!placement.ok) std::snprintf(refusal, room, "%s: %s", pattern.name, placement.message);
    return placement.ok;
}
