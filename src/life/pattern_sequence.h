#pragma once
// Sowing patterns into a colony: a pattern placed in the middle, small ones
// with a few copies scattered around it, and the sequence of patterns that a
// colony's fresh starts take in turn.

#include <cstddef>
#include <cstdint>

#include "common/bounded_list.h"
#include "life/life_grid.h"
#include "life/life_rule.h"
#include "life/pattern.h"

struct PatternPlacement {
    bool ok;
    int32_t copies;
    char message[160];  // why a pattern was refused
};
// Places the pattern's cells with age 1 on the colony's empty positions,
// upright (its top row towards the top of the screen), centred and wrapped
// around the edges. With scatter, a pattern of few cells also gets copies at
// random spots, so that one glider is not taken for a colony thinned out.
// placedCount counts the placements. A pattern larger than the colony is
// refused and nothing is placed.
PatternPlacement placePattern(LifeGrid& grid, const Pattern& pattern, bool scatter, RandomNumbers random);

constexpr int32_t maxSequencePatterns = 256;

class PatternSequence {
public:
    // The rule for soups and for patterns without a rule, and whether it
    // overrides the rules that patterns name.
    RuleChoice ruleChoice;

    // Every gallery pattern, in the gallery's order.
    void addGallery();
    PatternRead addGalleryPattern(int32_t index);
    // A file's text, read by its name's format; a pattern that cannot be read
    // is left out, and the result says why. One without a name of its own is
    // named after the file.
    PatternRead addFile(const char* fileName, const char* text, size_t length);
    void clear();
    int32_t size() const { return int32_t(patterns_.size()); }
    const Pattern& operator[](int32_t index) const { return patterns_[size_t(index)]; }

    // Sows the next pattern onto the colony as it is (LifeGrid::sowColony
    // empties it first) and sets the colony's rule. When there is no pattern or
    // the next one does not fit the colony, a random soup under the chosen rule
    // instead, and the pattern after it comes next time. True when a pattern
    // was placed.
    bool sowNext(LifeGrid& grid, RandomNumbers random);

private:
    PatternRead add(Pattern&& pattern);

    BoundedList<Pattern, maxSequencePatterns> patterns_;
    int32_t next_ = 0;
};
