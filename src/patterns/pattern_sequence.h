#pragma once
// The patterns that a colony's fresh starts take in turn (see ColonyWiring),
// and how the last one went.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "automaton/colony.h"
#include "common/bounded_list.h"
#include "patterns/compressed_files.h"
#include "patterns/pattern.h"
#include "rules/rule_choice.h"
#include "rules/rule_library.h"

constexpr int32_t maxSequencePatterns = 256;

class PatternSequence {
public:
    // Every gallery pattern, in the gallery's order; those whose rule is a
    // built-in rule file's need the library (see findRulesIn).
    void addGallery();
    PatternRead addGalleryPattern(int32_t index);
    // Where the rules that files name are found when no notation reads them:
    // in the library, which looks beside the file, in the Rules folder beside
    // it and then in userFolder (see findPatternRule). The library must
    // outlive the sequence's patterns; without one such a file is refused.
    void findRulesIn(RuleLibrary* library, const std::string& userFolder) {
        rules_ = library;
        userRuleFolder_ = userFolder;
    }
    // The patterns of a file's bytes, read by its name's format (a path, for
    // finding its rule files; an archive gives several: see readPatternFile);
    // a pattern that cannot be read or whose rule is not found is left out,
    // and the result says why the first was (naming it within an archive).
    // One without a name of its own is named after its file.
    PatternRead addFile(const char* fileName, const char* bytes, size_t length);
    void clear();
    // The next sowing takes the pattern at index (one outside: the first).
    void rewindTo(int32_t index) { next_ = index >= 0 && index < size() ? index : 0; }
    int32_t size() const { return int32_t(patterns_.size()); }
    const Pattern& operator[](int32_t index) const { return patterns_[size_t(index)]; }

    // Starts a sowing: the pattern whose turn it is, the turn passing to the
    // one after it; null when the sequence has none.
    const Pattern* takeNext();
    // Places the pattern onto the colony under the colony's rule, alone, on
    // the plane or its file's bounded grid (see placePatternOnField), its
    // first view spanning what gridToHold gives. False when the pattern is
    // larger than that room allows (a monitor's pixels, else the colony's own
    // size) or cannot be placed; lastSowing says why.
    bool place(Colony& colony, const Pattern& pattern);

    // What the last sowing sowed, until the next one or clear().
    struct Sowing {
        const Pattern* pattern = nullptr;  // null: a soup
        char refusal[320] = {};            // why the pattern or file in turn could not be used, one line
    };
    const Sowing& lastSowing() const { return lastSowing_; }

    // A file that gave no pattern: while the sequence has none, its soups are
    // sown with the first such file and reason as their refusal.
    void noteRefusal(const char* fileName, const char* reason);
    bool hasRefusal() const { return refusal_[0] != '\0'; }

private:
    PatternRead add(Pattern&& pattern);
    PatternRead findRuleFile(Pattern& pattern, const char* fileName, const std::vector<ArchiveFile>& archiveRules);

    RuleLibrary* rules_ = nullptr;
    std::string userRuleFolder_;
    BoundedList<Pattern, maxSequencePatterns> patterns_;
    int32_t next_ = 0;
    Sowing lastSowing_;
    char refusal_[sizeof Sowing::refusal] = {};
};
