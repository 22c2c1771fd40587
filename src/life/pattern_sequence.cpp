/*
 * Collects patterns from the gallery or from files and sows them into a colony in turn. sowNext
 * takes the pattern that is due, sets the grid's rule and hands both to placePattern, which puts
 * one copy in the middle and scatters more of a small one. When the list is empty or the pattern
 * is refused, a random soup takes its place.
 */
#include "life/pattern_sequence.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "life/pattern_gallery.h"

namespace {

// Enough copies of a small pattern to stay clear of a thinned-out colony,
// within an eighth of the colony's area.
constexpr int32_t cellsWanted = 2 * (thinnedOutPlacements + 1);
constexpr int32_t mostCopies = 8;

// Copies enough for 32 cells, rounded up, then cut to eight and to the room there is, but at least
// one. A pattern of 5 cells in a 3 x 3 box wants 36 / 5 = 7; on an 80 x 60 grid the room is 4800 /
// (8 x 25) = 24, so it gets 7. The pattern must have cells, as their count is the divisor.
int32_t copiesFor(const Pattern& pattern, const LifeGrid& grid) {
    const int32_t wanted = (cellsWanted + pattern.cellCount() - 1) / pattern.cellCount();
    const int64_t box = int64_t(pattern.width + 2) * (pattern.height + 2);
    const int64_t room = int64_t(grid.cellCount) / (8 * box);
    int32_t copies = wanted < mostCopies ? wanted : mostCopies;
    if (copies > room) copies = int32_t(room);
    return copies < 1 ? 1 : copies;
}

// One copy with its top-left corner at (left, top) of the screen, rows of the
// pattern going down the screen, which is towards row 0 of the grid.
void placeCopy(LifeGrid& grid, const Pattern& pattern, int32_t left, int32_t top) {
    for (const PatternCell& cell : pattern) {
        int32_t x = left + cell.x, y = top - cell.y;
        if (x >= grid.columns) x -= grid.columns;
        if (y < 0) y += grid.rows;
        // placeCell adds to the neighbours' counts without looking, so placing again where copies
        // overlap would count one cell twice.
        if (grid.ages[y * grid.columns + x] == 0) grid.placeCell(grid.ages, grid.neighbourCounts, x, y, 1);
    }
}

const char* baseName(const char* path) {
    const char* name = path;
    for (const char* c = path; *c != '\0'; ++c)
        if (*c == '/' || *c == '\\') name = c + 1;
    return name;
}

}  // namespace

PatternPlacement placePattern(LifeGrid& grid, const Pattern& pattern, bool scatter, RandomNumbers random) {
    PatternPlacement placement = {false, 0, {}};
    if (grid.ages == nullptr || pattern.cellCount() == 0) {
        std::snprintf(placement.message, sizeof placement.message, "There is nothing to place or no colony.");
        return placement;
    }
    if (pattern.width > grid.columns || pattern.height > grid.rows) {
        std::snprintf(placement.message, sizeof placement.message,
                      "The pattern is %d x %d cells, larger than the colony of %d x %d.", int(pattern.width),
                      int(pattern.height), int(grid.columns), int(grid.rows));
        return placement;
    }
    grid.placedCount = 0;
    // The pattern's top row takes the highest row number: a height of 3 in 60 rows gives 28 + 2 =
    // 30, and the cells fill rows 30 down to 28.
    const int32_t top = (grid.rows - pattern.height) / 2 + pattern.height - 1;
    placeCopy(grid, pattern, (grid.columns - pattern.width) / 2, top);
    placement.copies = scatter ? copiesFor(pattern, grid) : 1;
    for (int32_t copy = 1; copy < placement.copies; ++copy) {
        // Drawn in its own statement so that the column takes the first random number and the row
        // the second.
        const int32_t left = random() % grid.columns;
        placeCopy(grid, pattern, left, random() % grid.rows);
    }
    placement.ok = true;
    return placement;
}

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
    // A position kept from a longer list could lie past the end of the next one.
    next_ = 0;
}

bool PatternSequence::sowNext(LifeGrid& grid, RandomNumbers random) {
    if (!patterns_.empty()) {
        const Pattern& pattern = patterns_[size_t(next_)];
        // Moved on before placing, so that a pattern that does not fit is passed over instead of
        // coming up again at once.
        next_ = (next_ + 1) % size();
        grid.rule = effectiveRule(ruleChoice, pattern.namesRule, pattern.rule);
        if (placePattern(grid, pattern, true, random).ok) return true;
    }
    // Also replaces the rule that a refused pattern has just set.
    grid.rule = ruleChoice.rule;
    grid.seedColony(random);
    return false;
}
