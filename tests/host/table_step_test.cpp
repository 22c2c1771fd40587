// The step of rule files' rules: a table of Life steps as Life's MAP form
// does, ages, bursting and the children's draws included, and a rule file's
// states are its own.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "automaton/life_grid.h"
#include "automaton/random_numbers.h"
#include "rules/compiled_rule.h"
#include "rules/named_rules.h"
#include "rules/rule_file.h"

namespace {

std::unique_ptr<CompiledRule> compiled(const std::string& text) {
    std::unique_ptr<CompiledRule> rule;
    const RuleFileRead read = readRuleFile(text.data(), text.size(), rule);
    EXPECT_TRUE(read.ok) << read.message;
    return rule;
}

// Life as a table: born with 3, survives with 2 or 3, else dies.
const char lifeTable[] =
    "@RULE LifeTable\n@TABLE\nn_states:2\nneighborhood:Moore\nsymmetries:permute\n"
    "var a={0,1}\nvar b={0,1}\nvar c={0,1}\nvar d={0,1}\nvar e={0,1}\nvar f={0,1}\nvar g={0,1}\nvar h={0,1}\n"
    "0,1,1,1,0,0,0,0,0,1\n1,1,1,0,0,0,0,0,0,1\n1,1,1,1,0,0,0,0,0,1\n1,a,b,c,d,e,f,g,h,0\n";

// Life's MAP form steps by the table of arrangements, whose bursting cells have
// as many children as living neighbours, as a rule file's do (the counting
// engines count placements, which a child landing beside a cell adds to).
TEST(TableStep, ATableOfLifeStepsAsLifeWithAgesAndBursting) {
    const std::unique_ptr<CompiledRule> life = compiled(lifeTable);
    ASSERT_NE(life, nullptr);
    const RuleParse lifeMap =
        parseRule("MAPARYXfhZofugWaH7oaIDogBZofuhogOiAaIDogIAAgAAWaH7oaIDogGiA6ICAAIAAaIDogIAAgACAAIAAAAAAAA");
    ASSERT_TRUE(lifeMap.ok);
    LifeGrid ours, theirs;
    for (LifeGrid* grid : {&ours, &theirs}) {
        ASSERT_TRUE(grid->allocate(150, 70));  // blocks that end short of the edge too
        SeededRandom soup(7);
        grid->sprinkleSoup(soup);
    }
    SeededRandom ourDraws(3), theirDraws(3);
    for (int generation = 0; generation < 150; ++generation) {
        ours.step(life->rule(), true, ourDraws);
        theirs.step(lifeMap.rule, true, theirDraws);
        ASSERT_EQ(ours.holder(), LifeGrid::EngineKind::byTable);
        ASSERT_EQ(ours.fingerprint(), theirs.fingerprint()) << generation;
        ASSERT_EQ(ours.placedCount(), theirs.placedCount()) << generation;
        ASSERT_EQ(std::vector<int32_t>(ours.ages(), ours.ages() + ours.cellCount()),
                  std::vector<int32_t>(theirs.ages(), theirs.ages() + theirs.cellCount()))
            << generation;
    }
}

std::vector<int32_t> agesOf(const LifeGrid& grid) { return {grid.ages(), grid.ages() + grid.cellCount()}; }

// The table keeps the colony in a form of its own: the counts it gives back,
// children placed twice included, are those the step by positions leaves, so
// that Life then steps both alike; and another rule file takes the colony as
// it is, as when it is loaded afresh.
TEST(TableStep, GivesTheColonyBackAsTheStepByPositionsLeavesIt) {
    const std::unique_ptr<CompiledRule> life = compiled(lifeTable);
    const std::unique_ptr<CompiledRule> highLife = compiled(
        "@RULE HighLifeTable\n@TABLE\nn_states:2\nneighborhood:Moore\nsymmetries:permute\n"
        "var a={0,1}\nvar b={0,1}\nvar c={0,1}\nvar d={0,1}\nvar e={0,1}\nvar f={0,1}\nvar g={0,1}\nvar h={0,1}\n"
        "0,1,1,1,0,0,0,0,0,1\n0,1,1,1,1,1,1,0,0,1\n1,1,1,0,0,0,0,0,0,1\n1,1,1,1,0,0,0,0,0,1\n1,a,b,c,d,e,f,g,h,0\n");
    ASSERT_TRUE(life != nullptr && highLife != nullptr);
    const RuleParse lifeMap =
        parseRule("MAPARYXfhZofugWaH7oaIDogBZofuhogOiAaIDogIAAgAAWaH7oaIDogGiA6ICAAIAAaIDogIAAgACAAIAAAAAAAA");
    ASSERT_TRUE(lifeMap.ok);
    LifeGrid byTable, byMap, kept, reloaded;
    for (LifeGrid* grid : {&byTable, &byMap, &kept, &reloaded}) {
        ASSERT_TRUE(grid->allocate(130, 40));  // a short last block and word
        SeededRandom soup(11);
        grid->sprinkleSoup(soup);
    }
    SeededRandom tableDraws(5), mapDraws(5);
    for (int generation = 0; generation < 80; ++generation) {
        byTable.step(life->rule(), true, tableDraws);
        byMap.step(lifeMap.rule, true, mapDraws);
        ASSERT_EQ(byTable.neighbourCounts(), byMap.neighbourCounts()) << generation;
    }
    for (int generation = 0; generation < 20; ++generation) {
        byTable.step(conwayRule, true, tableDraws);
        byMap.step(conwayRule, true, mapDraws);
        ASSERT_EQ(agesOf(byTable), agesOf(byMap)) << generation;
    }

    SeededRandom keptDraws(5), reloadedDraws(5);
    for (int generation = 0; generation < 80; ++generation) {
        kept.step(life->rule(), true, keptDraws);
        reloaded.step(life->rule(), true, reloadedDraws);
    }
    reloaded.editCells();  // the colony back in the arrays, for the next step to load
    for (int generation = 0; generation < 40; ++generation) {
        kept.step(highLife->rule(), true, keptDraws);
        reloaded.step(highLife->rule(), true, reloadedDraws);
        ASSERT_EQ(kept.fingerprint(), reloaded.fingerprint()) << generation;
        ASSERT_EQ(agesOf(kept), agesOf(reloaded)) << generation;
    }
}

TEST(TableStep, EveryStateIsTheRulesOwn) {
    // Nothing listed: every cell keeps its state, which Generations' dying would not.
    const std::unique_ptr<CompiledRule> still = compiled("@RULE Still\n@TABLE\nn_states:4\nneighborhood:hexagonal\n");
    ASSERT_NE(still, nullptr);
    LifeGrid grid;
    ASSERT_TRUE(grid.allocate(16, 16));
    grid.placeCell(3, 3);
    grid.placeDyingCell(8, 8, 2);
    grid.placeDyingCell(9, 8, 3);
    SeededRandom random(1);
    grid.step(still->rule(), false, random);
    EXPECT_GT(grid.tableStep().lookedUpSegments(), 0);
    for (int generation = 1; generation < 5; ++generation) grid.step(still->rule(), false, random);
    EXPECT_EQ(grid.tableStep().lookedUpSegments(), 0);  // nothing changed: nothing is looked up again
    EXPECT_EQ(grid.stateAt(8, 8), 2);
    EXPECT_EQ(grid.stateAt(9, 8), 3);
    EXPECT_EQ(grid.ageAt(3, 3), 6);  // a cell in state 1 ages

    // After an edit the colony is looked up afresh.
    grid.placeDyingCell(4, 3, 2);
    grid.step(still->rule(), false, random);
    EXPECT_GT(grid.tableStep().lookedUpSegments(), 0);
    EXPECT_EQ(grid.stateAt(4, 3), 2);
}

}  // namespace
