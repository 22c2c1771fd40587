#pragma once
// A rule file's rule, compiled once: a cell's next state from its own state and
// its neighbours', looked up in a tree with one level for each of those cells
// (as a rule file's @TREE gives it, and as its @TABLE is compiled into), each
// node an entry for each state. Identical nodes are kept once. With the rule,
// its name and the colours that its file gives its states.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/text_scan.h"
#include "rules/life_rule.h"

struct RuleColour {
    uint8_t red, green, blue;
};

// A cell that the lookup reads, from the cell itself: dy 1 is north, the row above.
struct InputCell {
    int8_t dx, dy;
};
// The cells that a rule of this neighbourhood reads, in the order of its
// tree: north, west, east, south (von Neumann); north-west, north-east,
// south-west, south-east, north, west, east, south (Moore); north, east,
// south-east, south, west, north-west (hexagonal); west, east (one
// dimensional); then the cell itself. Their count.
int32_t treeInputs(Neighbourhood neighbourhood, InputCell (&inputs)[9]);

// ok false: message says why the rule file cannot be used, naming the line.
using RuleFileRead = TextRead;

class CompiledRule {
public:
    // The tree's bound: at most this many entries (nodes times states), 16 MB.
    static constexpr size_t mostEntries = size_t(1) << 22;
    static constexpr int32_t mostInputs = 9;
    static constexpr size_t longestName = 63;

    // An empty tree for a rule of these states (2 to mostRuleStates) that
    // reads the neighbourhood's cells in the order of treeInputs.
    CompiledRule(const std::string& name, int32_t states, Neighbourhood neighbourhood);

    // A node of the level given (1 reads the last input; inputCount() reads
    // the first, the root's) whose states() children are next states at level
    // 1, else nodes that addNode gave for the level below. The same node when
    // one like it was added. False when the tree would pass mostEntries.
    bool addNode(int32_t level, const uint32_t* children, uint32_t& node);
    // The tree is built: its root, and, where it is small, the flat table.
    void setRoot(uint32_t node);

    // The next state of a cell whose input cells hold these states, in the order of inputs().
    uint32_t nextState(const uint8_t* states) const {
        uint32_t at = root_;
        for (int32_t input = 0; input < inputCount_; ++input) at = entries_[at + states[input]];
        return at;
    }
    const uint32_t* entries() const { return entries_.data(); }
    // Where each input's state fits in a few bits (stateBits) and all of them
    // in mostFlatBits, the next state of every neighbourhood by one index: the
    // inputs' states in turn, stateBits each, the first one highest; else empty.
    static constexpr int32_t mostFlatBits = 18;
    const uint8_t* flatTable() const { return flat_.empty() ? nullptr : flat_.data(); }
    int32_t stateBits() const { return stateBits_; }
    // The next state of a cell in this state whatever its neighbours hold, or
    // -1 where they matter (known once the tree is built).
    int32_t settledNext(int32_t state) const { return settledNext_[state]; }
    uint32_t root() const { return root_; }
    size_t entryCount() const { return entries_.size(); }

    const std::string& name() const { return name_; }
    int32_t states() const { return states_; }
    Neighbourhood neighbourhood() const { return neighbourhood_; }
    int32_t inputCount() const { return inputCount_; }
    const InputCell* inputs() const { return inputs_; }

    // The colours that the file gives: coloured(state) false for a state it leaves out.
    void setColour(int32_t state, RuleColour colour);
    bool coloured(int32_t state) const { return coloured_[state]; }
    RuleColour colour(int32_t state) const { return colours_[state]; }

    // This rule as the value the automaton runs; it refers to this object,
    // which must outlive it.
    LifeRule rule() const;

private:
    void findSettledNext();
    void fillFlat(uint32_t node, int32_t input, uint32_t index);

    std::string name_;
    int32_t states_;
    Neighbourhood neighbourhood_;
    int32_t inputCount_ = 0;
    InputCell inputs_[mostInputs] = {};
    std::vector<uint32_t> entries_;
    uint32_t root_ = 0;
    std::vector<uint8_t> flat_;
    int32_t stateBits_ = 1;
    int16_t settledNext_[mostRuleStates];
    std::unordered_map<std::string, uint32_t> nodeIndex_;  // a node's level and children: where it is
    bool coloured_[mostRuleStates] = {};
    RuleColour colours_[mostRuleStates] = {};
};
