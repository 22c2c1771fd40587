#include "rules/rule_choice.h"

#include <cstdio>
#include <cstring>

#include "rules/named_rules.h"
#include "rules/rule_notation.h"

LifeRule effectiveRule(const RuleChoice& choice, bool patternNamesRule, const LifeRule& patternRule) {
    return patternNamesRule && !choice.overridesPatterns ? patternRule : choice.rule;
}

LifeRule storedRuleOrConway(const char* text) {
    const RuleParse parse = parseRule(text);
    return parse.ok ? parse.rule : conwayRule;
}

LifeRule storedRuleOrConway(const char* text, RuleNames& names) {
    const RuleParse parse = parseRule(text, text == nullptr ? 0 : std::strlen(text), names);
    return parse.ok ? parse.rule : conwayRule;
}

ColonyFit ruleFitsColony(const LifeRule& rule, int32_t columns, int32_t rows) {
    ColonyFit fit = {true, {}};
    const int32_t reach = ruleReach(rule), side = 2 * reach;
    // A 3x3 rule fits any grid, even one that could not be made (0 x 0).
    if (rule.notation != RuleNotation::range || (columns >= side && rows >= side)) return fit;
    fit.ok = false;
    std::snprintf(fit.message, sizeof fit.message,
                  "The rule %s reaches %d cells, so it needs a colony of at least %d x %d; this one is %d x %d.",
                  ruleText(rule).text, int(reach), int(side), int(side), int(columns), int(rows));
    return fit;
}
