#pragma once
// Life-like rules in B/S notation: which neighbour counts give birth to a dead
// cell and which keep a living one alive.

#include <cstddef>
#include <cstdint>

// Which of the eight cells around a cell count as its neighbours. Hexagonal:
// all but the north-east and south-west ones (north is the row above on the
// screen, row y + 1 of the grid).
enum class Neighbourhood : uint8_t { moore, hexagonal, vonNeumann };

// Bit n of each mask: a cell with n living neighbours is born (birth) or
// survives (survival). Only bits 0 to 8 are ever set. With more than two
// states (Generations), a living cell that does not survive passes through
// the dying states 2 to states - 1, one a generation, before it is dead;
// only living cells count as neighbours.
struct LifeRule {
    uint32_t birth;
    uint32_t survival;
    Neighbourhood neighbourhood = Neighbourhood::moore;
    int32_t states = 2;
};
inline bool operator==(const LifeRule& a, const LifeRule& b) {
    return a.birth == b.birth && a.survival == b.survival && a.neighbourhood == b.neighbourhood &&
           a.states == b.states;
}
inline bool operator!=(const LifeRule& a, const LifeRule& b) { return !(a == b); }

// The mask of the neighbour counts written as digits, such as "23".
constexpr uint32_t countMask(const char* digits) {
    uint32_t mask = 0;
    for (; *digits != '\0'; ++digits) mask |= 1u << (*digits - '0');
    return mask;
}

constexpr LifeRule conwayRule = {countMask("3"), countMask("23")};

// The canonical text, "B36/S23", for storing and showing.
struct RuleText {
    char text[112];  // the longest: a MAP rule of 86 characters with its states
};
RuleText ruleText(const LifeRule& rule);

// Reads B3/S23, S23/B3, B3S23 and the older survival-first 23/3, in any case,
// and the names of the named rules. ok false: message says what is wrong, in a
// sentence for the settings dialog; a rule with B0 is refused.
struct RuleParse {
    bool ok;
    LifeRule rule;
    char message[160];
};
RuleParse parseRule(const char* text, size_t length);
RuleParse parseRule(const char* text);  // NUL-terminated; null reads as empty

// A stored rule that no longer reads gives way to Conway's.
LifeRule storedRuleOrConway(const char* text);

struct NamedRule {
    const char* name;
    LifeRule rule;
};
constexpr int32_t namedRuleCount = 12;
extern const NamedRule namedRules[namedRuleCount];
// The index of the named rule that is this rule, or -1 (a custom rule).
int32_t namedRuleIndex(const LifeRule& rule);

// The rule the user set, and whether it also overrides the rule that a pattern
// names. Soups and patterns without a rule always run with the user's rule.
struct RuleChoice {
    LifeRule rule = conwayRule;
    bool overridesPatterns = false;
};
LifeRule effectiveRule(const RuleChoice& choice, bool patternNamesRule, const LifeRule& patternRule);
