// The grid under rules other than Conway's, with bursting switched off, and the
// reseeding of a colony that stalls.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "automaton/colony.h"
#include "automaton/life_grid.h"
#include "automaton/stall_watch.h"
#include "grid_look.h"
#include "replaced.h"
#include "rules/builtin_rules.h"
#include "rules/named_rules.h"
#include "rules/rule_choice.h"
#include "rules/rule_file.h"
#include "rules/rule_notation.h"
#include "test_random.h"

namespace {

LifeRule rule(const char* text) {
    const RuleParse parse = parseRule(text);
    EXPECT_TRUE(parse.ok) << text;
    return parse.rule;
}

// Whether a range rule's neighbourhood holds the cell at (dx, dy) from its centre.
bool inRange(const RangeRule& range, int32_t dx, int32_t dy) {
    const int32_t r = range.range;
    if (dx == 0 && dy == 0) return range.countsCentre;
    if (range.shape == RangeShape::diamond) return std::abs(dx) + std::abs(dy) <= r;
    if (range.shape == RangeShape::circle) return 4 * (dx * dx + dy * dy) < (2 * r + 1) * (2 * r + 1);
    return true;
}

// A generation written out plainly: each position looks at the cells around
// it, counts the living ones among its neighbours (within its range, for a
// range rule), or looks its 3x3 neighbourhood up in the rule's table; dying
// cells count down.
std::vector<int32_t> plainGeneration(const std::vector<int32_t>& ages, int32_t columns, int32_t rows,
                                     const LifeRule& rule) {
    std::vector<int32_t> next(ages.size());
    for (int32_t y = 0; y < rows; ++y)
        for (int32_t x = 0; x < columns; ++x) {
            const auto living = [&](int32_t dx, int32_t dy) {
                const int32_t atY = ((y + dy) % rows + rows) % rows, atX = ((x + dx) % columns + columns) % columns;
                return ages[size_t(atY * columns + atX)] > 0;
            };
            uint32_t table = 0;  // NW*256 + N*128 + ... + SE; north is the row above, y + 1
            for (int32_t dy = 1; dy >= -1; --dy)
                for (int32_t dx = -1; dx <= 1; ++dx) table = table << 1 | living(dx, dy);
            int32_t neighbours = 0;
            for (int32_t dy = -1; dy <= 1; ++dy)
                for (int32_t dx = -1; dx <= 1; ++dx) {
                    const bool hexagonalSkips = (dx == 1 && dy == 1) || (dx == -1 && dy == -1);
                    const bool vonNeumannSkips = dx != 0 && dy != 0;
                    if ((dx == 0 && dy == 0) || (rule.neighbourhood == Neighbourhood::hexagonal && hexagonalSkips) ||
                        (rule.neighbourhood == Neighbourhood::vonNeumann && vonNeumannSkips))
                        continue;
                    neighbours += living(dx, dy);
                }
            const int32_t age = ages[size_t(y * columns + x)];
            if (rule.notation == RuleNotation::range) {
                const RangeRule& range = rule.range;
                neighbours = 0;
                for (int32_t dy = -range.range; dy <= range.range; ++dy)
                    for (int32_t dx = -range.range; dx <= range.range; ++dx)
                        neighbours += inRange(range, dx, dy) && living(dx, dy);
            }
            const bool lives = rule.notation == RuleNotation::range
                                   ? neighbours >= (age > 0 ? rule.range.survivalLow : rule.range.birthLow) &&
                                         neighbours <= (age > 0 ? rule.range.survivalHigh : rule.range.birthHigh)
                               : rule.notation == RuleNotation::counts
                                   ? ((age > 0 ? rule.survival : rule.birth) >> neighbours & 1u) != 0
                                   : (rule.table[table / 64] >> table % 64 & 1u) != 0;
            int32_t& nextAge = next[size_t(y * columns + x)];
            if (age < 0 && rule.states > 2)
                nextAge = 1 - age + 1 < rule.states ? age - 1 : 0;  // a dying cell's state is 1 - age
            else if (lives)
                nextAge = std::max(age, 0) + 1;  // to a two-state rule a dying cell is a dead one
            else
                nextAge = age > 0 && rule.states > 2 ? -1 : 0;
        }
    return next;
}

class LifeGridRulesTest : public testing::Test {
protected:
    void start(int32_t columns, int32_t rows, const char* ruleText, bool bursting) {
        ASSERT_TRUE(colony.allocate(columns, rows));
        colony.setRule(rule(ruleText));
        colony.setBursting(bursting);
        counting.draws = 0;
    }
    int32_t index(int32_t x, int32_t y) const { return y * grid.columns() + x; }
    void craft(int32_t x, int32_t y, int32_t age, int32_t neighbours) { craftCell(grid, x, y, age, neighbours); }
    std::vector<int32_t> ages() const { return std::vector<int32_t>(grid.ages(), grid.ages() + grid.cellCount()); }
    // One generation whose random numbers are counted.
    void step() { grid.step(colony.rule(), colony.bursting(), counting); }

    LcgRandom lcg{1};
    CountingRandom counting;
    Colony colony{lcg};
    LifeGrid& grid = colony.grid();
};

TEST_F(LifeGridRulesTest, EveryNamedRuleStepsAsThePlainRulesSay) {
    std::vector<const char*> rules;
    for (const NamedRule& named : namedRules) rules.push_back(named.name);
    rules.insert(rules.end(),
                 {"B1/S",
                  "B12345678/S012345678",
                  "B45678/S2345",
                  "B1357/S02468",
                  "B13/S012V",
                  "B2/S013V",
                  "B245/S3H",
                  "B2n3/S23-q",
                  "2-i34q/3/4",
                  "23/3/5V",
                  "2/24/3H",
                  "0123/1/6",
                  "MAPARYXfhZofugWaH7oaIDogBZofuhogOiAaIDogIAAgAAWaH7oaIDogGiA6ICAAIAAaIDogIAAgACAAIAAAAAAAA/5",
                  "MAPECs3/sQ9Ws2bDM3OwSbAAg/3",
                  "MAPfHEGTM",
                  "R2,C0,M0,S3..8,B4..6,NN",
                  "R3,C5,M1,S6..20,B5..9,NC",
                  "R1,C0,M0,S2..3,B3..3,NM",
                  "R2,C3,M0,S3..9,B4..7,NM",
                  "1,1,1,1,1"});
    // Widths around the scan's runs of 128 positions, the smallest grid, and
    // for range rules sides of twice the range, where a neighbourhood meets
    // itself around the grid.
    const std::pair<int32_t, int32_t> sizes[] = {{131, 37}, {128, 5}, {257, 3}, {4, 4}, {20, 16}};
    for (const char* text : rules)
        for (const auto& [columns, rows] : sizes) {
            if (!ruleFitsColony(rule(text), columns, rows).ok) continue;
            SCOPED_TRACE(testing::Message() << text << " on " << columns << " x " << rows);
            start(columns, rows, text, false);
            lcg = LcgRandom(11);
            grid.sprinkleSoup(lcg);
            // Counting a range plainly is slow; soups under range rules change a lot in a few generations.
            const int generations = colony.rule().notation == RuleNotation::range ? 12 : 60;
            for (int generation = 0; generation < generations; ++generation) {
                const std::vector<int32_t> expected = plainGeneration(ages(), columns, rows, colony.rule());
                step();
                ASSERT_EQ(ages(), expected) << "generation " << generation;
            }
            EXPECT_EQ(counting.draws, 0);
        }
}

TEST(RangeRuleColonies, ARuleThatReachesTooFarForTheColonyGivesWayToConways) {
    const LifeRule bosco = parseRule("Bosco's Rule").rule;
    const struct {
        int32_t columns, rows;
        bool fits;
    } sizes[] = {{10, 10, true}, {200, 10, true}, {9, 150, false}, {10, 9, false}};
    for (const auto& size : sizes) {
        const ColonyFit fit = ruleFitsColony(bosco, size.columns, size.rows);
        EXPECT_EQ(fit.ok, size.fits) << size.columns << " x " << size.rows;
        if (!fit.ok)
            EXPECT_NE(std::string(fit.message).find("needs a colony of at least 10 x 10"), std::string::npos)
                << fit.message;
    }
    EXPECT_TRUE(ruleFitsColony(conwayRule, 4, 4).ok);

    LcgRandom random(3);
    Colony colony(random);
    for (const auto& [columns, rule] : {std::pair{10, bosco}, std::pair{9, conwayRule}}) {
        ASSERT_TRUE(colony.allocate(columns, 12));
        colony.setRule(bosco);
        colony.sow();
        EXPECT_EQ(colony.rule(), rule) << columns << " columns";
    }
}

TEST_F(LifeGridRulesTest, ARangeStepWithoutMemoryLeavesNoCell) {
    start(20, 16, "Majority", false);
    grid.sprinkleSoup(lcg);
    {
        Replaced<decltype(gridMemoryCalls.obtain)> noMemory(gridMemoryCalls.obtain,
                                                            [](size_t, size_t) -> void* { return nullptr; });
        step();
    }
    EXPECT_EQ(grid.placedCount(), 0);
    EXPECT_EQ(ages(), std::vector<int32_t>(size_t(grid.cellCount()), 0));
    EXPECT_FALSE(grid.lastStepWhole());
    grid.sprinkleSoup(lcg);
    step();
    EXPECT_TRUE(grid.lastStepWhole());
}

TEST_F(LifeGridRulesTest, BurstingIsASwitchAndFollowsTheRulesSurvival) {
    struct Case {
        const char* rule;
        bool bursting;
        int32_t age;
        int32_t neighbours;
        int32_t nextAge;  // at the cell's own position, where no child lands
        int draws;
    };
    const Case cases[] = {
        {"B3/S12345", true, 61, 5, 0, 10},  // survives by Maze's rule: bursts into five children
        {"B3/S12345", false, 61, 5, 62, 0},
        {"B3/S12345", true, 60, 5, 61, 0},
        {"B3/S23", false, 500, 2, 501, 0},
        {"B2/S", true, 61, 2, 0, 0},  // no survival, so no bursting
        {"B3/S23", false, INT32_MAX - 1, 2, INT32_MAX, 0},
        {"B3/S23", false, INT32_MAX, 3, INT32_MAX, 0},  // ages stop there
        // a range rule: survival by the count over its range (the cell alone here), children by the eight adjacent
        {"R2,C0,M1,S1..25,B25..25,NM", true, 61, 3, 0, 6},
        {"R2,C0,M1,S1..25,B25..25,NM", false, 61, 3, 62, 0},
        {"R2,C0,M0,S1..24,B24..24,NM", true, 61, 3, 0, 0},  // alone, it does not survive, so no bursting
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rule << (c.bursting ? " bursting" : "") << ", age " << c.age);
        start(20, 16, c.rule, c.bursting);
        craft(10, 5, c.age, c.neighbours);
        counting.draws = 12;  // the children's offsets from here on miss the cell's own position
        step();
        EXPECT_EQ(grid.ages()[index(10, 5)], c.nextAge);
        EXPECT_EQ(counting.draws - 12, c.draws);
    }
}

TEST_F(LifeGridRulesTest, CountsAboveEightPlaceNothingUnderAnyRule) {
    // Two placements on one position in a generation can count a neighbour twice.
    start(40, 4, "B12345678/S012345678", false);
    for (int32_t neighbours = 0; neighbours <= 16; ++neighbours) {
        craft(2 * neighbours, 1, 0, neighbours);  // empty
        craft(2 * neighbours, 3, 7, neighbours);  // living
    }
    step();
    for (int32_t neighbours = 0; neighbours <= 16; ++neighbours) {
        EXPECT_EQ(grid.ages()[index(2 * neighbours, 1)], neighbours >= 1 && neighbours <= 8 ? 1 : 0) << neighbours;
        EXPECT_EQ(grid.ages()[index(2 * neighbours, 3)], neighbours <= 8 ? 8 : 0) << neighbours;
    }
}

TEST(StallWatchTest, ARepeatWithAPeriodUpTo30StallsAfter200Generations) {
    for (uint64_t period : {1, 2, 6, 14, 30, 31, 60}) {
        SCOPED_TRACE(period);
        StallWatch watch;
        int32_t stalledAt = 0;
        for (int32_t generation = 1; generation <= 2000 && stalledAt == 0; ++generation)
            if (watch.stalled(1000 + uint64_t(generation) % period)) stalledAt = generation;
        // The first repeat comes one period in.
        EXPECT_EQ(stalledAt, period <= 30 ? int32_t(period) + StallWatch::patience : 0);
    }
}

TEST(StallWatchTest, AChangeStartsTheCountAgain) {
    StallWatch watch;
    for (int32_t generation = 0; generation < 150; ++generation) ASSERT_FALSE(watch.stalled(5));
    EXPECT_FALSE(watch.stalled(6));  // new
    for (int32_t generation = 0; generation < 199; ++generation) ASSERT_FALSE(watch.stalled(6));
    EXPECT_TRUE(watch.stalled(6));
    EXPECT_FALSE(watch.stalled(6));  // watching afresh
    watch.reset();
    EXPECT_FALSE(watch.stalled(6));
}

// A rule file's soup holds each of its states, so that a soup of WireWorld is
// more than bare wire; a Generations rule's soup is of living cells alone.
TEST_F(LifeGridRulesTest, ARuleFilesSoupHoldsEachOfItsStates) {
    const std::string text = "@RULE Four\n@TABLE\nn_states:4\nneighborhood:vonNeumann\n";
    std::unique_ptr<CompiledRule> file;
    ASSERT_TRUE(readRuleFile(text.data(), text.size(), file).ok);
    for (const LifeRule& soupRule : {file->rule(), rule("345/2/4")}) {
        ASSERT_TRUE(colony.allocate(20, 20));
        colony.setRule(soupRule);
        colony.sow();
        int32_t inState[5] = {};
        for (int32_t y = 0; y < grid.rows(); ++y)
            for (int32_t x = 0; x < grid.columns(); ++x) ++inState[grid.stateAt(x, y)];
        const bool fromFile = soupRule.notation == RuleNotation::file;
        SCOPED_TRACE(fromFile ? "rule file" : "Generations");
        EXPECT_GT(inState[1], 30);
        EXPECT_GT(inState[2], fromFile ? 30 : -1);
        EXPECT_GT(inState[3], fromFile ? 30 : -1);
        if (!fromFile) EXPECT_EQ(inState[2] + inState[3], 0);
        EXPECT_EQ(inState[4], 0);
    }
}

std::unique_ptr<CompiledRule> builtinFile(const char* name) {
    const BuiltinRule* builtin = builtinRule({name, std::strlen(name)});
    std::unique_ptr<CompiledRule> file;
    EXPECT_TRUE(builtin != nullptr && readRuleFile(builtin->text, std::strlen(builtin->text), file).ok) << name;
    return file;
}

std::vector<int32_t> agesOf(const LifeGrid& grid) { return {grid.ages(), grid.ages() + grid.cellCount()}; }

// A grid that keeps no fingerprint steps as one that keeps it, by every
// engine, with and without bursting: the same ages and states, placements
// and counts. Kept again, its fingerprint is the kept one's from the next
// step on.
TEST(GridFingerprint, AGridWithoutItStepsTheSameAndKeptAgainCatchesUp) {
    using Kind = LifeGrid::EngineKind;
    const std::unique_ptr<CompiledRule> wireWorld = builtinFile("WireWorld"),
                                        turmite = builtinFile("Turmite-Fibonacci");
    ASSERT_TRUE(wireWorld != nullptr && turmite != nullptr);
    struct Case {
        const char* name;
        LifeRule rule;
        Kind engine;
        bool bursting;
    };
    const Case cases[] = {{"Life, bursting", conwayRule, Kind::bitTiles, true},
                          {"Generations", rule("23/3/8"), Kind::bitTiles, false},
                          {"hexagonal, bursting", rule("B2/S34H"), Kind::byPositions, true},
                          {"range", rule("R2,C0,M0,S3..8,B4..6,NN"), Kind::byRange, false},
                          {"WireWorld", wireWorld->rule(), Kind::byTable, false},
                          {"a turmite among long-lived cells, bursting", turmite->rule(), Kind::byTable, true}};
    constexpr int32_t keptAgainFrom = 60;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        LifeGrid grids[3];  // kept throughout, never kept, kept again from keptAgainFrom
        LcgRandom draws[3] = {LcgRandom(9), LcgRandom(9), LcgRandom(9)};
        for (int32_t i = 0; i < 3; ++i) {
            ASSERT_TRUE(grids[i].allocate(150, 70));
            grids[i].sprinkleSoup(draws[i], test.rule.states);
        }
        LifeGrid &kept = grids[0], &without = grids[1], &again = grids[2];
        without.setKeepsFingerprint(false);
        again.setKeepsFingerprint(false);
        bool anyPrint = false;
        for (int32_t generation = 0; generation < 2 * keptAgainFrom; ++generation) {
            SCOPED_TRACE(testing::Message() << "generation " << generation);
            if (generation == keptAgainFrom) again.setKeepsFingerprint(true);
            for (int32_t i = 0; i < 3; ++i) grids[i].stepBy(test.engine, test.rule, test.bursting, draws[i]);
            ASSERT_EQ(kept.holder(), test.engine);
            for (const LifeGrid* other : {&without, &again}) {
                ASSERT_EQ(agesOf(*other), agesOf(kept));
                ASSERT_EQ(other->placedCount(), kept.placedCount());
                if (generation % 20 == 0) ASSERT_EQ(other->neighbourCounts(), kept.neighbourCounts());
            }
            ASSERT_EQ(without.fingerprint(), 0u);
            ASSERT_EQ(again.fingerprint(), generation >= keptAgainFrom ? kept.fingerprint() : 0u);
            anyPrint |= kept.fingerprint() != 0;
        }
        EXPECT_TRUE(anyPrint);
    }
}

// Runs a soup for the generations given and counts the reseedings of each kind.
struct Reseeds {
    int32_t thinnedOut = 0;
    int32_t stalled = 0;
};
Reseeds runSoup(Colony& colony, LcgRandom& random, int32_t generations, uint32_t seed) {
    random = LcgRandom(seed);
    colony.grid().sprinkleSoup(random);
    Reseeds reseeds;
    for (int32_t generation = 0; generation < generations; ++generation) {
        colony.computeGeneration();
        reseeds.thinnedOut += colony.lastReseed() == Colony::Reseed::thinnedOut;
        reseeds.stalled += colony.lastReseed() == Colony::Reseed::stalled;
    }
    return reseeds;
}

TEST_F(LifeGridRulesTest, WithConwaysRuleAndBurstingAColonyNeverStalls) {
    // Every cell that lives 61 generations bursts, so nothing stands still for long.
    const std::pair<int32_t, int32_t> sizes[] = {{40, 30}, {102, 76}, {16, 12}, {5, 4}};
    for (const auto& [columns, rows] : sizes) {
        SCOPED_TRACE(testing::Message() << columns << " x " << rows);
        start(columns, rows, "B3/S23", true);
        EXPECT_EQ(runSoup(colony, lcg, columns * rows > 5000 ? 4000 : 20000, 3).stalled, 0);
    }
}

TEST_F(LifeGridRulesTest, AStalledColonyStartsAfreshAndTheShowGoesOn) {
    struct Case {
        const char* rule;
        bool bursting;
    };
    // Conway's rule settles into still lifes and blinkers without bursting;
    // Maze freezes into its walls, Coral into a colony that repeats every 14
    // generations.
    const Case cases[] = {{"B3/S23", false}, {"B3/S12345", false}, {"B3/S45678", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        start(40, 30, c.rule, c.bursting);
        const Reseeds reseeds = runSoup(colony, lcg, 4000, 5);
        EXPECT_GE(reseeds.stalled, 1);
    }
    // The fresh start after a stall: a new soup on an emptied colony.
    start(20, 16, "B3/S23", false);
    for (int32_t x = 0; x < 16; x += 3) {  // blocks: a still colony of 24 cells
        grid.placeCell(x, 2);
        grid.placeCell(x + 1, 2);
        grid.placeCell(x, 3);
        grid.placeCell(x + 1, 3);
    }
    lcg = LcgRandom(9);
    for (int32_t generation = 1; generation < StallWatch::patience + 1; ++generation)
        ASSERT_FALSE(colony.computeGeneration()) << generation;
    EXPECT_TRUE(colony.computeGeneration());
    EXPECT_EQ(colony.lastReseed(), Colony::Reseed::stalled);
    int32_t oldBlockCells = 0;
    grid.forEachLiveCell([&](int32_t, int32_t, int32_t age) { oldBlockCells += age > 1; });
    EXPECT_EQ(oldBlockCells, 0);
    EXPECT_GT(grid.placedCount(), 20 * 16 / 4);
}

}  // namespace
