#pragma once
// The engine of rule files' rules: each position's next state looked up in
// the rule's compiled tree (or its flat table) from its own state and its
// neighbours'. A cell in state 1 ages, and bursts past age 60 into as many
// children as it has neighbours in state 1, drawn and placed as the step by
// positions places them; the rule's other states are the arrays' dying cells.
//
// It keeps the colony in a form of its own: the states in a byte plane, edged
// with copies of the opposite edges so that no lookup wraps, and bitmaps of
// the positions that changed in the last generation, that hold state 1, that
// hold a state whose next one the neighbours decide and that hold one whose
// next one is that state's whatever the neighbours. A rule file's rule
// depends on nothing but the neighbourhood, so only the positions beside a
// change are looked at: many of these rules leave most of the colony settled
// (wires, sheaths, dead loops). The arrays' ages are kept current in place;
// their counts are written when the colony leaves.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "automaton/cell_arrays.h"
#include "automaton/engine.h"
#include "automaton/grid_memory.h"
#include "rules/compiled_rule.h"

class TableStep final : public Engine {
public:
    bool takes(const LifeRule& rule) const override { return rule.notation == RuleNotation::file; }
    bool allocate(int32_t columns, int32_t rows) override;
    void release() override;

    // Whatever the arrays held before, the first step looks at every position beside a cell.
    bool load(const CellArrays& cells) override;
    void unload(CellArrays& cells) const override;
    void writeCounts(int32_t* counts) const override;

    StepOutcome step(CellArrays& cells, const LifeRule& rule, bool bursting, RandomNumbers& random) override;
    int32_t nextCellInRow(const CellArrays& cells, int32_t y, int32_t x) const override {
        return cells.nextCellInRow(y, x);
    }
    // The blocks of the arrays that hold a cell.
    CellRect boundsOfCells(const CellArrays& cells) const override;

    // Whether a step adds up the fingerprint of the generation it makes (as
    // at first); without, the outcome's is 0. Changed only while the step
    // holds no colony (LifeGrid sees to it), as the sum goes on from the one
    // that the load adds up.
    void setKeepsFingerprint(bool keeps) { keepsFingerprint_ = keeps; }

    // For tests: how many segments (64 positions of a row) the last step looked at.
    int32_t lookedUpSegments() const { return lookedUp_; }

    // What a lookup reads: the rule's flat table, or where there is none its
    // tree, and where its input cells lie in the plane of states from the
    // position, the last count of offsets, the position itself last.
    struct Lookup {
        const uint8_t* flat;
        int32_t bits;
        const uint32_t* entries;
        uint32_t root;
        int32_t count;
        int32_t offsets[CompiledRule::mostInputs];
        bool mooreFlat;  // the flat table of a Moore neighbourhood, whose offsets the code holds
    };

private:
    struct Burst {
        int32_t x, y, children;
    };
    struct ChangedWord {
        int32_t y, column;
    };

    int32_t wordOf(int32_t x, int32_t y) const { return y * wordsPerRow_ + x / 64; }
    // Where (x, y) lies in the plane of states, whose rows have an edge position at either end.
    int32_t planeIndex(int32_t x, int32_t y) const { return (y + 1) * stride_ + x + 1; }
    uint64_t validBits(int32_t word) const;

    void attach(int32_t* ages, const CompiledRule* rule);
    // Calls visit(x, y) for each position of the block of the arrays.
    template <class Visit>
    void forEachPositionOf(int32_t block, Visit visit) const;
    // The bits of the word that holds (x, y).
    void markChanged(int32_t x, int32_t y, uint64_t bits);
    void markWord(uint64_t* summary, int32_t y, int32_t column, bool on);
    void spreadChanges();
    // Into the word of the column given in each of the rows.
    void spreadInto(const int32_t (&rows)[3], int32_t column, uint64_t bits);
    void scanRows(int32_t* ages, bool bursting);
    uint64_t lookUpWord(int32_t y, int32_t column, uint64_t lookups, uint64_t moving);
    void addToPrint(int32_t first, int32_t y, uint64_t changed);
    void ageWord(int32_t* ages, int32_t y, int32_t column, uint64_t living, bool bursting);
    int32_t livingNeighbours(int32_t x, int32_t y) const;
    void scanWord(int32_t* ages, int32_t y, int32_t column, bool bursting);
    // The changes of the first words listed.
    void applyWords(int32_t* ages, size_t count);
    void apply(int32_t y, int32_t column, uint64_t bits, int32_t* ages);
    void copyToEdges(int32_t x, int32_t y, uint8_t state);
    int32_t burst(int32_t* ages, RandomNumbers& random);
    bool placeChild(int32_t* ages, int32_t x, int32_t y, bool behind);
    void setState(int32_t x, int32_t y, uint32_t state);
    void replaceState(int32_t* ages, int32_t x, int32_t y, uint32_t state, int32_t age);
    // The states of the group of eight that holds (x, y) in the plane, one a
    // byte, none beyond the row's end.
    uint64_t groupAt(const uint8_t* plane, int32_t x, int32_t y) const;
    // 0 without the fingerprint kept.
    uint64_t printOfGroup(int32_t x, int32_t y) const;
    int32_t countAt(int32_t x, int32_t y) const;
    void addDoubledCounts(int32_t* counts) const;

    int32_t columns_ = 0, rows_ = 0, stride_ = 0, wordsPerRow_ = 0, words_ = 0, summaryPerRow_ = 0;
    int32_t blocksPerRow_ = 0;
    GridArray<uint8_t> states_;
    // The states of the generation being built where it is looked up or moves
    // on whatever the neighbours, else the states.
    GridArray<uint8_t> nextStates_;
    GridArray<uint64_t> changed_;   // in the generation being built, or, as a step starts, the last
    GridArray<uint64_t> spread_;    // beside a change: to be looked at
    GridArray<uint64_t> living_;    // state 1
    GridArray<uint64_t> lookups_;   // a state whose next one the neighbours decide
    GridArray<uint64_t> moving_;    // a state whose next one is another, whatever the neighbours
    GridArray<uint64_t> children_;  // placed in this generation
    GridArray<uint64_t> bursting_;
    // By row, a bit for each of its words: spread_'s, living_'s not 0.
    GridArray<uint64_t> spreadWords_, livingWords_;
    GridArray<int32_t> blockCells_;  // by block of the arrays
    std::vector<ChangedWord> changedWords_;
    std::vector<Burst> bursts_;
    std::vector<int32_t> childWords_, doubled_;  // the words of children_; positions placed twice

    const CompiledRule* rule_ = nullptr;  // the rule attached, none after a load
    Lookup lookup_ = {};
    uint8_t nextOf_[mostRuleStates] = {};  // the next state where the neighbours do not decide it, else the state
    std::array<uint8_t, mostRuleStates> kindOf_ = {};  // by state: how it moves on and whether it is a cell
    uint64_t print_ = 0;                               // of the states as they are: the sum of their groups' shares
    bool keepsFingerprint_ = true;
    int32_t livingCount_ = 0;
    int32_t lookedUp_ = 0;
    bool stepped_ = false;  // since the load: the arrays' counts are still right before
};
