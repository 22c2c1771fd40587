#pragma once
// A pattern placed on a grid: in the middle, upright, and small ones with a
// few copies scattered around it.

#include <cstdint>

#include "automaton/life_grid.h"
#include "automaton/random_numbers.h"
#include "patterns/pattern.h"

struct PatternPlacement {
    bool ok;
    int32_t copies;
    char message[160];  // why a pattern was refused
};
// Places the pattern's cells on the grid's empty positions, the living with
// age 1 and the dying in their states, upright (its top row towards the top
// of the screen), centred and wrapped around the edges. A dying cell in a
// state beyond the rule's states (a pattern run under another rule) is left
// out. With scatter, a pattern of few cells also gets copies at random spots,
// so that one glider is not taken for a colony thinned out. The grid's
// placements are counted from 0. A pattern larger than the grid is refused and
// nothing is placed.
PatternPlacement placePattern(LifeGrid& grid, const Pattern& pattern, int32_t ruleStates, bool scatter,
                              RandomNumbers& random);
