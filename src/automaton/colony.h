#pragma once
// A colony: a field of cells (a torus of the colony's own size, or the plane
// or bounded grid of a pattern) with its rule, the fifth rule's switch, a
// stall watch and the random numbers it draws, which reseeds itself when it
// thins out or stalls. Fresh starts come from a sower that it is given
// (patterns, say); without one, a random soup.

#include <cstdint>

#include "automaton/life_field.h"
#include "automaton/life_grid.h"
#include "automaton/random_numbers.h"
#include "automaton/stall_watch.h"
#include "rules/life_rule.h"

// A generation with this many placements or fewer leaves a colony on a torus
// thinned out; one on the plane or a pattern's bounded grid, none.
constexpr int32_t thinnedOutPlacements = 15;

// A colony's columns and rows for the size setting, from 0 (the most cells,
// 200 x 150) to 100 (the fewest).
struct ColonySize {
    int32_t columns;
    int32_t rows;
};
ColonySize colonySizeFor(int32_t sizeSetting);
inline ColonySize largestColony() { return colonySizeFor(0); }

// A pattern's side with the margin that a fit leaves around it: a quarter of
// the side, rounded up, at either end.
int32_t sideWithFitMargin(int32_t side);

// The grid that holds a pattern of width x height. In the colony's own size
// when the pattern fits there with a margin of a quarter of its size on every
// side; else a grid grown within the room (the colony's monitor in pixels, so
// at least a pixel a cell) to cells about as tall as they are wide, as large as
// still hold the pattern and its margin, the margin narrowing where the room
// runs short. fits is false when the pattern is larger than the room, or, with
// no room (0 x 0), larger than the colony's own size.
struct GridFit {
    bool fits;
    ColonySize size;
};
GridFit gridToHold(ColonySize own, ColonySize room, int32_t width, int32_t height);

class Colony;

// Sows a fresh start onto an empty colony and sets the rule it runs by.
class Sower {
public:
    virtual ~Sower() = default;
    virtual void sow(Colony& colony) = 0;
};

class Colony {
public:
    explicit Colony(RandomNumbers& random) : random_(random) {}

    // The rule of the colony's soups until a sower sets another; the fifth
    // rule; where fresh starts come from (null: soups; not owned).
    void setRule(const LifeRule& rule) { rule_ = rule; }
    void setBursting(bool bursting) { bursting_ = bursting; }
    void setSower(Sower* sower) { sower_ = sower; }
    // Whether the ages of living cells are brought on (true at first): a
    // colony read by states alone, that does not burst, steps faster
    // without (see LifeGrid::setKeepsAges).
    void setKeepsAges(bool keeps) { field_.grid().setKeepsAges(keeps); }
    // Whether each generation's fingerprint is kept (true at first), which
    // the stall watch of computeGeneration reads: a colony stepped by step()
    // alone steps faster without (see LifeGrid::setKeepsFingerprint).
    void setKeepsFingerprint(bool keeps) { field_.grid().setKeepsFingerprint(keeps); }
    const LifeRule& rule() const { return rule_; }
    bool bursting() const { return bursting_; }
    const Sower* sower() const { return sower_; }

    // The colony's own size, a torus: see LifeGrid::allocate.
    bool allocate(int32_t columns, int32_t rows);
    void release() { field_.release(); }
    // The monitor's cells at a pixel each, which a pattern's first view may
    // span (see gridToHold); 0 x 0, as at first: no larger than the colony.
    void setRoom(ColonySize room) { room_ = room; }
    ColonySize ownSize() const { return ownSize_; }
    ColonySize room() const { return room_; }
    // For sowers: the empty torus of the colony's own size; false when its
    // memory cannot be had.
    bool returnToOwnSize() { return field_.makeTorus(ownSize_.columns, ownSize_.rows); }
    // For sowers of patterns: the cells that a pattern's first view spans
    // (see gridToHold), kept until the next sowing of a pattern. The window
    // onto the plane is never smaller, so that it shows as the colony's own
    // grid does where it can.
    void setFirstView(ColonySize cells) {
        firstView_ = cells;
        field_.setLeastWindow(cells.columns, cells.rows);
    }
    ColonySize firstView() const { return firstView_; }

    // A fresh start: the colony is emptied, then sown by the sower, else with
    // a soup (see sowSoup); the stall watch starts afresh.
    void sow();
    // For sowers too: an empty grid of the colony's own size sown with a
    // random soup (a rule file's of all its states), run by the colony's rule or, where that does not fit the
    // grid (see ruleFitsColony), by Conway's.
    void sowSoup();
    // How many fresh starts there have been, so that whoever shows them can tell a new one.
    uint32_t sowingCount() const { return sowingCount_; }
    // One generation, nothing reseeded; false when the field cannot hold it
    // (see LifeField::step, whose failure says why).
    bool step() { return field_.step(rule_, bursting_, random_); }
    // One generation, then the reseeding: a colony on a torus left with
    // thinnedOutPlacements or fewer gets a soup sprinkled over its survivors
    // (or, with a sower, a fresh start), as does one on the plane left with
    // none (a fresh start); one that has stalled (see StallWatch) or outgrown
    // what its field may hold gets a fresh start. True after a reseeding.
    bool computeGeneration();
    enum class Reseed { none, thinnedOut, stalled, outgrown };
    Reseed lastReseed() const { return lastReseed_; }  // what the last computeGeneration did

    // What the cells live on: for sowers, to place cells on, and for whoever
    // shows them, the window's position on the plane and the cells' box.
    LifeField& field() { return field_; }
    const LifeField& field() const { return field_; }
    // The field's grid: the torus, or the window onto the plane.
    LifeGrid& grid() { return field_.grid(); }
    const LifeGrid& grid() const { return field_.grid(); }
    RandomNumbers& random() { return random_; }

private:
    void sprinkleSoup();

    LifeField field_;
    LifeRule rule_ = conwayRule;
    bool bursting_ = true;
    Sower* sower_ = nullptr;
    ColonySize ownSize_ = {0, 0};
    ColonySize room_ = {0, 0};
    ColonySize firstView_ = {0, 0};
    StallWatch stallWatch_;
    RandomNumbers& random_;
    Reseed lastReseed_ = Reseed::none;
    uint32_t sowingCount_ = 0;
};
