#pragma once
// The cells as they were drawn before they came from arrays, a colour and a
// vertex call for each point, over a cleared frame in the renderer's projection:
// what the array drawing is compared with, pixel for pixel and in time.

#include "life/life_grid.h"

void drawCellsPointByPoint(const LifeGrid& grid, bool outlined, const RgbaColour& background);
