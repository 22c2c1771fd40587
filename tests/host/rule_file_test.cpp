// Rule files read and compiled: tables with their symmetries and variables,
// trees, colours, the files refused and their bounds, and the library that
// finds them by name.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "memory_rule_files.h"
#include "rules/compiled_rule.h"
#include "rules/named_rules.h"
#include "rules/rule_choice.h"
#include "rules/rule_file.h"
#include "rules/rule_library.h"
#include "rules/rule_notation.h"
#include "rules/rule_table.h"

namespace {

// A refusal is reported with the reader's own message and the text, but the helper still returns.
// A function with a result can't use ASSERT, so the pointer can come back null and the test has to
// stop itself with ASSERT_NE.
std::unique_ptr<CompiledRule> compiled(const std::string& text) {
    std::unique_ptr<CompiledRule> rule;
    const RuleFileRead read = readRuleFile(text.data(), text.size(), rule);
    EXPECT_TRUE(read.ok) << read.message << "\n" << text;
    return rule;
}

std::string table(const std::string& header, const std::string& lines) {
    return "@RULE Test\n@TABLE\n" + header + "\n" + lines;
}

// The neighbour at (dx, dy) of a cell, north being dy 1.
using Neighbours = std::map<std::pair<int, int>, int>;

// Fills the state array in the rule's own input order, so a test names cells by offset and need
// not know how a neighbourhood orders them. Neighbours left out of the map count as state 0, and
// the centre is known by its offset (0, 0).
uint32_t nextState(const CompiledRule& rule, int centre, const Neighbours& neighbours) {
    uint8_t states[CompiledRule::mostInputs] = {};
    for (int32_t input = 0; input < rule.inputCount(); ++input) {
        const InputCell cell = rule.inputs()[input];
        const auto found = neighbours.find({cell.dx, cell.dy});
        states[input] = uint8_t(cell.dx == 0 && cell.dy == 0 ? centre : found == neighbours.end() ? 0 : found->second);
    }
    return rule.nextState(states);
}

std::vector<std::pair<int, int>> neighboursOf(const CompiledRule& rule) {
    std::vector<std::pair<int, int>> cells;
    // Stops one short of the end because the centre is the last input. With it included, the pairs
    // tried for a Moore rule would no longer be 8 * 7.
    for (int32_t input = 0; input + 1 < rule.inputCount(); ++input)
        cells.emplace_back(rule.inputs()[input].dx, rule.inputs()[input].dy);
    return cells;
}

// Of the arrangements of a 1 and a 2 among a dead cell's neighbours, those that give state 3.
int arrangementsGiving3(const CompiledRule& rule) {
    int count = 0;
    // Ordered pairs of different cells: 8 * 7 = 56 for Moore, 6 * 5 = 30 for hexagonal, 4 * 3 = 12
    // for von Neumann and 2 for one dimension. Those are the counts expected of permute below,
    // where every placing has to match.
    for (const auto& one : neighboursOf(rule))
        for (const auto& two : neighboursOf(rule))
            if (one != two) count += nextState(rule, 0, {{one, 1}, {two, 2}}) == 3;
    return count;
}

TEST(RuleTable, EachSymmetryCopiesATransitionOverItsNeighbourhood) {
    // One transition: a dead cell with 1 to its north (west in one dimension)
    // and 2 clockwise next to it (east) becomes 3.
    struct Case {
        const char* neighbourhood;
        const char* symmetry;
        const char* transition;
        int arrangements;
    };
    // A transition lists the centre, the neighbours clockwise from north, then the next state. As
    // 1 and 2 differ and sit next to each other, no turn or mirror but the identity maps the
    // pattern onto itself, so the count equals the number of operations in the symmetry:
    // rotate4reflect gives 4 * 2 = 8. Under permute the zeros are interchangeable, so only the
    // places of 1 and 2 count.
    const Case cases[] = {
        {"Moore", "none", "0,1,2,0,0,0,0,0,0,3", 1},
        {"Moore", "rotate4", "0,1,2,0,0,0,0,0,0,3", 4},
        {"Moore", "rotate8", "0,1,2,0,0,0,0,0,0,3", 8},
        {"Moore", "reflect_horizontal", "0,1,2,0,0,0,0,0,0,3", 2},
        {"Moore", "rotate4reflect", "0,1,2,0,0,0,0,0,0,3", 8},
        {"Moore", "rotate8reflect", "0,1,2,0,0,0,0,0,0,3", 16},
        {"Moore", "permute", "0,1,2,0,0,0,0,0,0,3", 56},
        {"vonNeumann", "none", "0,1,2,0,0,3", 1},
        {"vonNeumann", "rotate4", "0,1,2,0,0,3", 4},
        {"vonNeumann", "reflect_horizontal", "0,1,2,0,0,3", 2},
        {"vonNeumann", "rotate4reflect", "0,1,2,0,0,3", 8},
        {"vonNeumann", "permute", "0,1,2,0,0,3", 12},
        {"hexagonal", "none", "0,1,2,0,0,0,0,3", 1},
        {"hexagonal", "rotate2", "0,1,2,0,0,0,0,3", 2},
        {"hexagonal", "rotate3", "0,1,2,0,0,0,0,3", 3},
        {"hexagonal", "rotate6", "0,1,2,0,0,0,0,3", 6},
        {"hexagonal", "rotate6reflect", "0,1,2,0,0,0,0,3", 12},
        {"hexagonal", "permute", "0,1,2,0,0,0,0,3", 30},
        {"oneDimensional", "none", "0,1,2,3", 1},
        {"oneDimensional", "reflect", "0,1,2,3", 2},
        {"oneDimensional", "permute", "0,1,2,3", 2},
    };
    for (const Case& c : cases) {
        // The transition is the last line and has no newline after it, so each case also checks
        // that an unfinished last line is read.
        const std::string text = table(
            std::string("n_states:4\nneighborhood:") + c.neighbourhood + "\nsymmetries:" + c.symmetry, c.transition);
        const std::unique_ptr<CompiledRule> rule = compiled(text);
        ASSERT_NE(rule, nullptr);
        EXPECT_EQ(arrangementsGiving3(*rule), c.arrangements) << c.neighbourhood << " " << c.symmetry;
    }
    // Which copies: a quarter turn clockwise, and the mirror from left to right.
    const auto turned = compiled(table("n_states:4\nneighborhood:Moore\nsymmetries:rotate4", "0,1,2,0,0,0,0,0,0,3"));
    // A quarter turn takes north to east and north-east to south-east, which is dy -1 because
    // north is dy 1.
    EXPECT_EQ(nextState(*turned, 0, {{{1, 0}, 1}, {{1, -1}, 2}}), 3u);  // 1 east, 2 south-east
    // Here 2 lies anticlockwise of 1. That is a mirror image, which turning alone can't produce,
    // so the dead cell stays 0.
    EXPECT_EQ(nextState(*turned, 0, {{{1, 0}, 1}, {{1, 1}, 2}}), 0u);
    const auto mirrored =
        compiled(table("n_states:4\nneighborhood:vonNeumann\nsymmetries:reflect_horizontal", "0,1,2,0,0,3"));
    // The mirror swaps east and west and leaves north where it is, so only the 2 moves.
    EXPECT_EQ(nextState(*mirrored, 0, {{{0, 1}, 1}, {{-1, 0}, 2}}), 3u);  // 2 west
    // This would be the mirror from top to bottom, which reflect_horizontal does not add.
    EXPECT_EQ(nextState(*mirrored, 0, {{{0, -1}, 1}, {{1, 0}, 2}}), 0u);
}

TEST(RuleTable, VariablesBindFirstMatchWinsAndTheUnlistedStay) {
    // The two leading transitions overlap on purpose: a cell with equal states north and south
    // fits both, and the order of the lines decides between them.
    const std::string text = table(
        "# the keywords, in any case\nN_STATES: 5\nneighborhood: VonNeumann\n"
        "symmetries:none",
        "var a={1,2}\n"
        "var b = {1,2}\n"
        "var c={b,3}  # a variable of variables\n"
        "var d = b  # a copy of one, without braces\n"
        "var e{1,2}  # without the equals sign\n"
        "0,a,0,a,0,a  # the same state north and south: it is the next one\n"
        "0,d,0,c,0,4\n"
        "0,1,0,1,0,3  # after one that matches: never used\n"
        "3,0,0,0,0,0\n"
        "3,e,0,0,0,1\n");
    const std::unique_ptr<CompiledRule> rule = compiled(text);
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->states(), 5);
    EXPECT_EQ(rule->neighbourhood(), Neighbourhood::vonNeumann);
    const std::pair<int, int> north = {0, 1}, south = {0, -1};
    // With a bound to 1 at the north, the south must be 1 too and the next state is 1. The later
    // lines giving 4 and 3 also fit this cell, so the 1 shows that the first match wins.
    EXPECT_EQ(nextState(*rule, 0, {{north, 1}, {south, 1}}), 1u);
    EXPECT_EQ(nextState(*rule, 0, {{north, 2}, {south, 2}}), 2u);
    EXPECT_EQ(nextState(*rule, 0, {{north, 1}, {south, 2}}), 4u);  // a is not bound across; d and c match
    // c takes in the states of b and adds 3, so a 3 to the south fits, while d to the north holds
    // only 1 and 2.
    EXPECT_EQ(nextState(*rule, 0, {{north, 2}, {south, 3}}), 4u);
    EXPECT_EQ(nextState(*rule, 0, {{north, 3}, {south, 3}}), 0u);  // nothing matches: unchanged
    EXPECT_EQ(nextState(*rule, 3, {}), 0u);
    // The line before asks for four dead neighbours, so a 2 to the north passes it by and reaches
    // the one using e.
    EXPECT_EQ(nextState(*rule, 3, {{north, 2}}), 1u);
    // No transition has 4 as its centre, so the cell keeps its state whatever surrounds it.
    EXPECT_EQ(nextState(*rule, 4, {{north, 1}}), 4u);

    // Up to 10 states the commas may be left out.
    const auto digits = compiled(table("n_states:3\nneighborhood:vonNeumann\nsymmetries:rotate4", "010002\n"));
    // The digits 010002 read as centre 0, north 1, three zeros and next state 2. rotate4 then
    // carries the 1 round to the east, the cell tried here.
    EXPECT_EQ(nextState(*digits, 0, {{{1, 0}, 1}}), 2u);
}

// A tree whose next state is the first input's: north, or north-west.
std::string firstInputTree(int neighbours) {
    std::string nodes;
    for (int depth = 1; depth <= neighbours + 1; ++depth) {
        // Nodes are numbered from 0 in file order, two to a depth, so depth d holds 2(d - 1) and
        // the one after it. Depth 3, for example, points at nodes 2 and 3 of depth 2. The value is
        // negative at depth 1, where it isn't used because the children there are states.
        const int below = 2 * (depth - 2);  // the two nodes of the depth below
        if (depth == 1)
            nodes += "1 0 0\n1 1 1\n";
        else if (depth <= neighbours)
            nodes += std::to_string(depth) + " " + std::to_string(below) + " " + std::to_string(below) + "\n" +
                     std::to_string(depth) + " " + std::to_string(below + 1) + " " + std::to_string(below + 1) + "\n";
        else
            nodes += std::to_string(depth) + " " + std::to_string(below) + " " + std::to_string(below + 1) + "\n";
    }
    // Two nodes for each depth up to the neighbours plus one root: 9 for four neighbours, 17 for
    // eight. In the middle depths both children are the same node, so those inputs change nothing;
    // the root alone chooses, by the first input.
    return "@RULE Tree\n@TREE\n# a comment\nnum_states=2\nnum_neighbors=" + std::to_string(neighbours) +
           "\nnum_nodes=" + std::to_string(2 * neighbours + 1) + "\n" + nodes;
}

TEST(RuleTree, LooksUpTheNeighboursInTheTreesOrder) {
    const auto four = compiled(firstInputTree(4));
    ASSERT_NE(four, nullptr);
    EXPECT_EQ(four->neighbourhood(), Neighbourhood::vonNeumann);
    EXPECT_EQ(nextState(*four, 0, {{{0, 1}, 1}}), 1u);  // north first
    // The centre and two other neighbours are alive but north is dead, so a 0 shows that none of
    // them is taken for the first input.
    EXPECT_EQ(nextState(*four, 1, {{{-1, 0}, 1}, {{0, -1}, 1}}), 0u);
    const auto eight = compiled(firstInputTree(8));
    ASSERT_NE(eight, nullptr);
    EXPECT_EQ(eight->neighbourhood(), Neighbourhood::moore);
    EXPECT_EQ(nextState(*eight, 0, {{{-1, 1}, 1}}), 1u);  // north-west first
    EXPECT_EQ(nextState(*eight, 1, {{{0, 1}, 1}, {{1, 1}, 1}}), 0u);
    EXPECT_EQ(ruleText(eight->rule()).text, std::string("Tree"));
}

TEST(RuleFile, ReadsColoursBothWaysAndPassesOverOtherSections) {
    // The second @TABLE holds text that would be refused if it were read, and the @TREE appended
    // after it disagrees on the number of states. The file compiles only if the first table is the
    // one used.
    const std::string sections = "@ICONS\nXPM\n\"7 7 2 1\"\n@NAMES\n0 empty\n@TABLE\nnot a table at all\n";
    const auto rule = compiled(table("n_states:5\nneighborhood:Moore", "1,0,0,0,0,0,0,0,0,2\n") +
                               "@COLORS\n# per state\n0 48 48 48 dark grey\n9 1 2 3 (no such state)\n" + sections +
                               "@TREE\nnum_states=9\n");
    ASSERT_NE(rule, nullptr);
    EXPECT_TRUE(rule->coloured(0));
    EXPECT_EQ(rule->colour(0).red, 48);
    // State 1 has no line under @COLORS, so it has no colour of its own; the line for state 9,
    // beyond n_states, is passed over without refusing the file.
    EXPECT_FALSE(rule->coloured(1));
    EXPECT_EQ(nextState(*rule, 1, {}), 2u);  // the first @TABLE

    // Six numbers are two colours, spread evenly over the live states 1 to 4, and state 0 is left
    // out. The table has no transitions at all, which is allowed.
    const auto ramp = compiled(table("n_states:5\nneighborhood:Moore", "") + "@COLORS\n0 0 255 255 0 3 blue to red\n");
    ASSERT_NE(ramp, nullptr);
    EXPECT_FALSE(ramp->coloured(0));
    // State 2 lies a third of the way from state 1 to state 4: red is 255 / 3 = 85 and blue is 255
    // - 252 / 3 = 171. States 1 and 4 get the end colours exactly.
    const RuleColour first = ramp->colour(1), middle = ramp->colour(2), last = ramp->colour(4);
    EXPECT_EQ(std::vector<int>({first.red, first.green, first.blue}), std::vector<int>({0, 0, 255}));
    EXPECT_EQ(std::vector<int>({middle.red, middle.green, middle.blue}), std::vector<int>({85, 0, 171}));
    EXPECT_EQ(std::vector<int>({last.red, last.green, last.blue}), std::vector<int>({255, 0, 3}));
}

TEST(RuleFile, RefusesBrokenFilesNamingTheLine) {
    const std::string moore = "@RULE X\n@TABLE\nn_states:3\nneighborhood:Moore\n";
    const std::string tree = "@RULE X\n@TREE\nnum_states=2\nnum_neighbors=4\nnum_nodes=2\n";
    // Each reason is a piece of the message, not the whole of it. Faults that show only once
    // everything is read, such as a missing root or a dead cell coming alive among dead ones, are
    // matched without a line number.
    const std::pair<std::string, const char*> cases[] = {
        // the file and its name
        {"", "Line 1: A rule file starts with @RULE"},
        {"@TABLE\n@RULE X\n", "Line 1: A rule file starts with @RULE"},
        {"@RULE\n@TABLE\n", "Line 1: The rule's name is one word"},
        {"@RULE two words\n", "Line 1: The rule's name"},
        {"@RULE X\nsome text\n@ICONS\n", "neither a @TABLE nor a @TREE"},
        // a table's keywords
        {"@RULE X\n@TABLE\nn_states:1\n", "Line 3: n_states must be 2 to 256"},
        {"@RULE X\n@TABLE\nn_states:257\n", "Line 3: n_states must be 2 to 256"},
        {"@RULE X\n@TABLE\nn_states:3\nneighborhood:square\n", "Line 4: The neighborhood must be"},
        {"@RULE X\n@TABLE\nn_states:3\n0,0,0,0,0,1\n", "Line 4: The table needs n_states and neighborhood"},
        {"@RULE X\n@TABLE\nn_states:3\n", "Line 3: The table needs n_states and neighborhood."},
        {moore + "symmetries:rotate6\n", "Line 5: This neighborhood has no symmetries called that"},
        {moore + "colours:many\n", "Line 5: The table has no keyword called that"},
        {moore + "0,1,0,0,0,0,0,0,0,2\nsymmetries:none\n", "Line 6: The table's n_states, neighborhood"},
        // its transitions and variables
        {moore + "0,1,0,0,0,0,0,0,2\n", "Line 5: A transition of this neighborhood has 10 states"},
        {moore + "0,1,0,0,0,0,0,0,0,0,2\n", "Line 5: A transition of this neighborhood has 10"},
        {moore + "\n\n0,3,0,0,0,0,0,0,0,2\n", "Line 7: A transition holds states below n_states"},
        {moore + "0,z,0,0,0,0,0,0,0,2\n", "Line 5: A transition holds"},
        {moore + "var a={1,2}\n0,1,0,0,0,0,0,0,0,a\n", "Line 6: The next state is a variable that no state"},
        {moore + "var a=1,2\n", "Line 5: A variable is written as var a={1,2,3}"},
        {moore + "var a={1,5}\n", "Line 5: A variable holds states below n_states"},
        // what it makes, and its colours
        {moore + "0,0,0,0,0,0,0,0,0,1\n", "becomes state 1; every empty stretch would come alive"},
        {moore + "@COLORS\n1 2 3\n", "Line 6: A colour is a state"},
        {moore + "@COLORS\n1 2 3 256\n", "Line 6: A colour"},
        // a tree's settings and nodes
        {"@RULE X\n@TREE\n1 0 0\n", "Line 3: The tree needs num_states of 2 to 256 first"},
        {"@RULE X\n@TREE\nnum_states=2\nnum_neighbors=6\n1 0 0\n", "Line 5: The tree needs num_neighbors of 4 or 8"},
        {tree + "1 0 2\n", "Line 6: A node of depth 1 holds states below num_states"},
        {tree + "1 0 0 0\n", "Line 6: A node is its depth and a child for each of the 2 states"},
        {tree + "2 0 0\n", "Line 6: A node holds earlier nodes of the depth below its own"},
        {tree + "1 0 0\n2 0 1\n", "Line 7: A node holds earlier nodes"},
        {tree + "1 0 0\n6 0 0\n", "Line 7: A node's depth is 1 to 5"},
        {tree + "1 0 0\n1 1 0\n1 1 1\n", "Line 8: The tree has more nodes than num_nodes"},
        {tree + "1 0 0\n1 1 0\n", "The tree needs num_nodes nodes, the root of depth 5 last"},
        {tree + "1 0 0\nnum_states=3\n", "Line 7: The tree's settings come before its nodes"},
        {"@RULE X\n@TREE\nnum_states=2\nnum_neighbors=4\nnum_nodes=99999999\n1 0 0\n",
         "Line 6: The tree needs num_nodes, up to"},
    };
    for (const auto& [text, reason] : cases) {
        // A fresh pointer for each case, so that finding it null below tells about this read and
        // not an earlier one.
        std::unique_ptr<CompiledRule> rule;
        const RuleFileRead read = readRuleFile(text.data(), text.size(), rule);
        EXPECT_FALSE(read.ok) << text;
        EXPECT_EQ(rule, nullptr) << text;
        EXPECT_NE(std::string(read.message).find(reason), std::string::npos) << text << "\n" << read.message;
    }
}

TEST(RuleFile, ATableThatWouldGrowPastItsBoundsIsRefused) {
    // Bound variables of 256 states each: 256^3 transitions.
    std::string variables = "var a={0";
    // b and c are made from a but are variables of their own, so each binds separately and their
    // choices multiply.
    for (int state = 1; state < 256; ++state) variables += "," + std::to_string(state);
    variables += "}\nvar b={a}\nvar c={a}\n";
    std::unique_ptr<CompiledRule> rule;
    const std::string many = table("n_states:256\nneighborhood:Moore\n" + variables, "1,a,a,b,b,c,c,0,0,2\n");
    RuleFileRead read = readRuleFile(many.data(), many.size(), rule);
    EXPECT_NE(std::string(read.message).find("Line 9: The transition stands for too many"), std::string::npos)
        << read.message;
    // 256 * 256 transitions for a and b, each in 1680 orders of its neighbours:
    // more than their masks may take (2^28 bits, 2,304 for each transition).
    const std::string permuted =
        table("n_states:256\nneighborhood:Moore\nsymmetries:permute\n" + variables, "1,a,a,b,b,c,0,0,0,2\n");
    // The neighbours a,a,b,b,c,0,0,0 have 8! / (2! * 2! * 3!) = 1680 orders, and 65,536 * 1680 is
    // about 110 million. The limit in the message is 2^28 / 2304, rounded down to 116508, where
    // 2304 is 9 inputs of 256 states.
    read = readRuleFile(permuted.data(), permuted.size(), rule);
    EXPECT_NE(std::string(read.message).find("more than 116508 transitions"), std::string::npos) << read.message;
    // Random transitions of many states make a tree of many nodes.
    std::string specific;
    // A fixed start makes the same table on each run; the unsigned arithmetic wraps round by
    // definition.
    uint32_t draw = 1;
    // Ten states to a line make 3000 transitions, far below the limit of 116508, so it is the size
    // of the tree that is refused here.
    for (int cell = 0; cell < 3000 * 10; ++cell) {
        draw = draw * 1103515245u + 12345u;
        // Setting the lowest bit makes every state odd, from 1 to 255. No centre is then 0, so the
        // table can't be refused for bringing empty stretches to life.
        specific += std::to_string((draw >> 16 & 0xFF) | 1) + (cell % 10 < 9 ? "," : "\n");
    }
    const std::string large = table("n_states:256\nneighborhood:Moore", specific);
    read = readRuleFile(large.data(), large.size(), rule);
    EXPECT_NE(std::string(read.message).find("The table is too large to compile"), std::string::npos) << read.message;
}

// It has no transitions, so every cell keeps its state. The name inside is Still, which the
// library test also uses under a file name that doesn't agree with it.
const char still[] = "@RULE Still\n@TABLE\nn_states:3\nneighborhood:Moore\n";

TEST(RuleLibrary, FindsEachRuleFileOnceByNameInTheFoldersInTurn) {
    MemoryRuleFiles files;
    files.add("patterns/Rules", "Still.rule", still);
    files.add("mine", "STILL.RULE", "@RULE Still\n");  // not reached: the earlier folder has it
    files.add("mine", "Broken.rule", "@RULE Broken\n@TABLE\nn_states:300\n");
    files.add("mine", "Other.rule", still);
    RuleLibrary library(files);
    // The order is the order of search: the pattern's own folder, Rules inside it, then the user's
    // folder.
    const std::vector<std::string> folders = ruleFoldersFor("patterns/loop.rle", "mine");
    EXPECT_EQ(folders, (std::vector<std::string>{"patterns", "patterns/Rules", "mine"}));

    // Asked for in lower case, yet the rule keeps the spelling of its @RULE line, as the check of
    // its text shows.
    const RuleParse found = library.find({"still", 5}, folders);
    ASSERT_TRUE(found.ok) << found.message;
    EXPECT_EQ(found.rule.notation, RuleNotation::file);
    EXPECT_EQ(found.rule.states, 3);
    EXPECT_EQ(std::string(ruleText(found.rule).text), "Still");
    // With no folders to look in, the rule can only come from what the library already holds, so
    // this has to follow the first find.
    EXPECT_EQ(library.find({"STILL", 5}, {}).rule, found.rule);  // loaded once, for good
    // Checked before the refusals below, which make the library read further files.
    EXPECT_EQ(files.reads(), 1);
    EXPECT_EQ(library.loaded({"Still", 5}), found.rule.compiled);

    // A name not found lists the folders searched, while a file that was found but refused is
    // named by its path. Other.rule compiles, but its @RULE line says Still, so it can't answer to
    // the name Other.
    const std::pair<const char*, std::string> refusals[] = {
        {"Missing", "The rule Missing was not found (looked in patterns, patterns/Rules and mine)."},
        {"Broken", "mine/Broken.rule: Line 3: n_states must be 2 to 256."},
        {"Other", "mine/Other.rule names its rule Still."},
    };
    for (const auto& [name, message] : refusals) {
        const RuleParse refused = library.find({name, std::strlen(name)}, folders);
        EXPECT_FALSE(refused.ok) << name;
        EXPECT_EQ(std::string(refused.message), message);
    }

    // parseRule looks a rule name up when no notation reads it.
    RuleSearch search(library, folders);
    // The length of 7 takes in the spaces on both sides, which are dropped before the name is
    // looked up.
    EXPECT_TRUE(parseRule(" Still ", 7, search).ok);
    EXPECT_EQ(parseRule("B3/S23", 6, search).rule, conwayRule);
    // Text that starts out as a notation gets that notation's own complaint, not a message that no
    // such rule file was found.
    EXPECT_NE(std::string(parseRule("B3/S2x", 6, search).message).find("cannot appear"), std::string::npos);
    EXPECT_FALSE(parseRule("Still").ok);  // without a library
    EXPECT_EQ(storedRuleOrConway("Still", search), found.rule);
    // A stored name that can't be found falls back to Conway's rule instead of failing.
    EXPECT_EQ(storedRuleOrConway("Missing", search), conwayRule);

    // The user's own rule looks in the user's folder alone, if any.
    EXPECT_EQ(userRuleFolders("mine"), std::vector<std::string>{"mine"});
    // An empty user folder gives an empty list, not a list with an empty name in it, and the
    // message then says that there was nowhere to look.
    EXPECT_EQ(std::string(library.find({"Missing", 7}, userRuleFolders("")).message),
              "The rule Missing is not built in, and no folder was given to look in.");
}

}  // namespace
