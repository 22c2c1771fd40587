#pragma once
// The cells as they were drawn before they came from arrays, a colour and a
// vertex call for each point, over a cleared frame in the renderer's projection:
// what the array drawing is compared with, pixel for pixel and in time.

#include "automaton/life_grid.h"
#include "life/cell_look.h"

void drawCellsPointByPoint(const LifeGrid& grid, const CellLook& look, bool outlined, const RgbaColour& background);
