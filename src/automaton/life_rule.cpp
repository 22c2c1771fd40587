#include "automaton/life_rule.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "common/text_scan.h"

namespace {

constexpr char example[] = "write it as B3/S23: born with 3 neighbours, survives with 2 or 3";

RuleParse refused(const char* format, ...) __attribute__((format(printf, 1, 2)));
RuleParse refused(const char* format, ...) {
    RuleParse parse = {false, conwayRule, {}};
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(parse.message, sizeof parse.message, format, arguments);
    va_end(arguments);
    return parse;
}

RuleParse accepted(const LifeRule& rule) {
    if ((rule.birth & 1u) != 0)
        return refused(
            "B0 is refused: every dead cell would be born at once, so the whole screen would flash each "
            "generation.");
    return {true, rule, {}};
}

// The counts written at text[position...], up to the first character that is
// not a digit; false (with the message) on a 9.
bool readCounts(TextSpan text, size_t& position, uint32_t& mask, RuleParse& failure) {
    for (; position < text.length && isDigit(text.at(position)); ++position) {
        const int32_t count = text.at(position) - '0';
        if (count > 8) {
            failure = refused("A cell has at most 8 neighbours, so %d cannot appear in a rule.", count);
            return false;
        }
        mask |= 1u << count;
    }
    return true;
}

RuleParse unexpected(char c) { return refused("%s cannot appear in a rule; %s.", describeCharacter(c).text, example); }

// 23/3: the survival counts, a slash, the birth counts.
RuleParse parseSurvivalFirst(TextSpan text) {
    LifeRule rule = {0, 0, Neighbourhood::moore, 2};
    size_t position = 0;
    RuleParse failure = {};
    if (!readCounts(text, position, rule.survival, failure)) return failure;
    if (position == text.length)
        return refused("Survival-first rules have a slash before the birth counts, as in 23/3; or %s.", example);
    if (text.at(position) != '/') return unexpected(text.at(position));
    ++position;
    if (!readCounts(text, position, rule.birth, failure)) return failure;
    if (position < text.length) return unexpected(text.at(position));
    return accepted(rule);
}

// B3/S23, S23/B3 or B3S23: each part once, a slash between them or none.
RuleParse parseLettered(TextSpan text) {
    LifeRule rule = {0, 0, Neighbourhood::moore, 2};
    bool seenBirth = false, seenSurvival = false, seenSlash = false;
    size_t position = 0;
    while (position < text.length) {
        const char c = lowerCase(text.at(position));
        if (c == '/' && seenBirth != seenSurvival && !seenSlash) {
            seenSlash = true;
            ++position;
            continue;
        }
        if (c != 'b' && c != 's') return unexpected(text.at(position));
        bool& seen = c == 'b' ? seenBirth : seenSurvival;
        if (seen) return refused("The rule names %c twice; %s.", upperCase(c), example);
        seen = true;
        ++position;
        RuleParse failure = {};
        if (!readCounts(text, position, c == 'b' ? rule.birth : rule.survival, failure)) return failure;
    }
    if (!seenBirth || !seenSurvival) return refused("The rule needs both a B part and an S part; %s.", example);
    return accepted(rule);
}

}  // namespace

const NamedRule namedRules[namedRuleCount] = {
    {"Life", conwayRule},
    {"HighLife", {countMask("36"), countMask("23")}},
    {"Day & Night", {countMask("3678"), countMask("34678")}},
    {"Diamoeba", {countMask("35678"), countMask("5678")}},
    {"2x2", {countMask("36"), countMask("125")}},
    {"Morley", {countMask("368"), countMask("245")}},
    {"Maze", {countMask("3"), countMask("12345")}},
    {"Coral", {countMask("3"), countMask("45678")}},
    {"Seeds", {countMask("2"), countMask("")}},
    {"Serviettes", {countMask("234"), countMask("")}},
    {"LongLife", {countMask("345"), countMask("5")}},
    {"Life without Death", {countMask("3"), countMask("012345678")}},
};

RuleText ruleText(const LifeRule& rule) {
    RuleText result = {};
    char* out = result.text;
    *out++ = 'B';
    for (int32_t count = 0; count <= 8; ++count)
        if ((rule.birth >> count & 1u) != 0) *out++ = char('0' + count);
    *out++ = '/';
    *out++ = 'S';
    for (int32_t count = 0; count <= 8; ++count)
        if ((rule.survival >> count & 1u) != 0) *out++ = char('0' + count);
    return result;
}

RuleParse parseRule(const char* text, size_t length) {
    const TextSpan rule = trimmed({text, length});
    if (rule.length == 0) return refused("Enter a rule; %s.", example);
    for (const NamedRule& named : namedRules)
        if (equalsIgnoringCase(rule, named.name)) return accepted(named.rule);
    const char first = lowerCase(rule.at(0));
    if (first == 'b' || first == 's') return parseLettered(rule);
    if (isDigit(first) || first == '/') return parseSurvivalFirst(rule);
    return unexpected(rule.at(0));
}

RuleParse parseRule(const char* text) { return parseRule(text, text == nullptr ? 0 : std::strlen(text)); }

LifeRule storedRuleOrConway(const char* text) {
    const RuleParse parse = parseRule(text);
    return parse.ok ? parse.rule : conwayRule;
}

int32_t namedRuleIndex(const LifeRule& rule) {
    for (int32_t index = 0; index < namedRuleCount; ++index)
        if (namedRules[index].rule == rule) return index;
    return -1;
}

LifeRule effectiveRule(const RuleChoice& choice, bool patternNamesRule, const LifeRule& patternRule) {
    return patternNamesRule && !choice.overridesPatterns ? patternRule : choice.rule;
}
