#pragma once
// Which rule a colony runs: the user's or the pattern's, Conway's in place of
// a stored rule that no longer reads, and whether the rule fits the colony.

#include <cstdint>

#include "rules/life_rule.h"
#include "rules/named_rules.h"

// The rule the user set, and whether it also overrides the rule that a pattern
// names. Soups and patterns without a rule always run with the user's rule.
struct RuleChoice {
    LifeRule rule = conwayRule;
    bool overridesPatterns = false;
};
LifeRule effectiveRule(const RuleChoice& choice, bool patternNamesRule, const LifeRule& patternRule);

// A stored rule that no longer reads gives way to Conway's; with names, a
// rule file's name is looked up there.
LifeRule storedRuleOrConway(const char* text);
LifeRule storedRuleOrConway(const char* text, RuleNames& names);

// Whether the rule can run on a colony of this size: a range rule needs at
// least twice its range in each direction. When not, message says why.
struct ColonyFit {
    bool ok;
    char message[160];
};
ColonyFit ruleFitsColony(const LifeRule& rule, int32_t columns, int32_t rows);
