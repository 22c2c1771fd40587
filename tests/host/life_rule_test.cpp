#include "automaton/life_rule.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string textOf(const LifeRule& rule) { return ruleText(rule).text; }

TEST(LifeRule, ReadsEveryWayOfWritingARule) {
    const std::pair<const char*, const char*> cases[] = {
        {"B3/S23", "B3/S23"},
        {"b36/s23", "B36/S23"},
        {"B3678/S34678", "B3678/S34678"},
        {"B2/S", "B2/S"},
        {"B/S012345678", "B/S012345678"},
        {"S23/B3", "B3/S23"},  // either part first
        {"B3S23", "B3/S23"},   // no slash
        {"23/3", "B3/S23"},    // survival first, without letters
        {"/2", "B2/S"},
        {"12345/3", "B3/S12345"},
        {"0/3", "B3/S0"},
        {"  B63/S32 \t", "B36/S23"},  // blanks around, counts in any order
        {"B33/S2", "B3/S2"},
        {"highlife", "B36/S23"},  // the named rules by name
        {"Day & Night", "B3678/S34678"},
        {"LIFE WITHOUT DEATH", "B3/S012345678"},
    };
    for (const auto& [text, canonical] : cases) {
        const RuleParse parse = parseRule(text);
        EXPECT_TRUE(parse.ok) << text << ": " << parse.message;
        EXPECT_EQ(textOf(parse.rule), canonical) << text;
    }
}

TEST(LifeRule, RefusesBadTextWithAReason) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "Enter a rule"},
        {"   ", "Enter a rule"},
        {"B0/S23", "B0 is refused"},
        {"23/03", "B0 is refused"},
        {"B9/S23", "at most 8 neighbours"},
        {"B3/S2x", "'x' cannot appear"},
        {"B3/S23/", "'/' cannot appear"},
        {"B3//S23", "'/' cannot appear"},
        {"B3/B6", "names B twice"},
        {"B3", "both a B part and an S part"},
        {"S23", "both a B part and an S part"},
        {"23", "slash"},
        {"23/3/1", "'/' cannot appear"},
        {"Custom", "'C' cannot appear"},
        {"B3/S23:T10,10", "':' cannot appear"},
        {"\x01\xff", "byte 0x01"},
    };
    for (const auto& [text, reason] : cases) {
        const RuleParse parse = parseRule(text);
        EXPECT_FALSE(parse.ok) << text;
        EXPECT_NE(std::string(parse.message).find(reason), std::string::npos) << text << ": " << parse.message;
    }
    EXPECT_NE(std::string(parseRule("B0/S23").message).find("flash"), std::string::npos);
    EXPECT_FALSE(parseRule(nullptr).ok);
}

TEST(LifeRule, ReadsOnlyTheLengthGiven) {
    const char text[] = "B36/S23 and more";
    EXPECT_EQ(textOf(parseRule(text, 7).rule), "B36/S23");
    EXPECT_FALSE(parseRule(text, 3).ok);  // "B36" alone
}

TEST(LifeRule, NamedRulesReadBackFromTheirTextAndAreFoundByRule) {
    const char* const texts[namedRuleCount] = {"B3/S23",   "B36/S23",   "B3678/S34678", "B35678/S5678",
                                               "B36/S125", "B368/S245", "B3/S12345",    "B3/S45678",
                                               "B2/S",     "B234/S",    "B345/S5",      "B3/S012345678"};
    for (int32_t index = 0; index < namedRuleCount; ++index) {
        const NamedRule& named = namedRules[index];
        EXPECT_EQ(textOf(named.rule), texts[index]) << named.name;
        EXPECT_EQ(parseRule(ruleText(named.rule).text).rule, named.rule) << named.name;
        EXPECT_EQ(namedRuleIndex(named.rule), index) << named.name;
    }
    EXPECT_EQ(namedRules[0].rule, conwayRule);
    EXPECT_EQ(namedRuleIndex(parseRule("B35/S236").rule), -1);  // a custom rule
}

TEST(LifeRule, ADamagedStoredRuleFallsBackToConways) {
    EXPECT_EQ(storedRuleOrConway("B36/S23"), parseRule("B36/S23").rule);
    for (const char* damaged : {"", "B0/S8", "garbage", "B3/S2\x80"})
        EXPECT_EQ(storedRuleOrConway(damaged), conwayRule) << damaged;
    EXPECT_EQ(storedRuleOrConway(nullptr), conwayRule);
}

TEST(LifeRule, APatternsRuleHoldsUnlessTheUserOverridesIt) {
    const LifeRule highLife = parseRule("B36/S23").rule, seeds = parseRule("B2/S").rule;
    EXPECT_EQ(effectiveRule({seeds, false}, true, highLife), highLife);
    EXPECT_EQ(effectiveRule({seeds, false}, false, highLife), seeds);  // the pattern names none
    EXPECT_EQ(effectiveRule({seeds, true}, true, highLife), seeds);
}

}  // namespace
