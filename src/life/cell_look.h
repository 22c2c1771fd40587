#pragma once
// How the effect shows a colony: the grid's size and point sizes from the size
// setting, the step interval from the speed slider, and a colour for each age.

#include <cstdint>

#include "automaton/random_numbers.h"
#include "rules/life_rule.h"

// Columns, rows and point sizes for a window width and the size setting.
struct GridLayout {
    int32_t columns;
    int32_t rows;
    float cellSize;
    float holeSize;  // 0 when the hole would be as large as the cell
};

// effectSize and animationSpeed come from the registry unchecked; outside 0 to
// 100 they are taken as the nearest end of that range.
int32_t clampSlider(int32_t value);
GridLayout gridLayout(int32_t effectSize, int32_t windowWidth, bool preview);
// The point sizes of a grid grown for a large pattern over an area of width x
// height pixels: a cell's point as large as the pixels it has (at least one),
// so that a pattern's cells stay apart, with a hole once it is 4 or more.
GridLayout grownGridLayout(int32_t columns, int32_t rows, int32_t width, int32_t height);
float stepIntervalFor(int32_t animationSpeed);

struct RgbaColour {
    float red;
    float green;
    float blue;
    float alpha;
};
constexpr int32_t colourRampSize = 50;

// A COLORREF's channel bytes as 0 to 1.
RgbaColour colourFromColorref(int32_t colour);

struct CellLook {
    float cellSize = 4.0f;
    float holeSize = 2.0f;
    // Cells of a grid grown for a large pattern, a few pixels or less: too
    // many to draw one by one, the grid is drawn as an image.
    bool drawnAsImage = false;
    RgbaColour colourRamp[colourRampSize] = {};

    // With randomColours, first replaces the three stage colours (in memory only).
    void buildColours(int32_t& youngColour, int32_t& midColour, int32_t& oldColour, bool randomColours,
                      RandomNumbers& random);
    const RgbaColour& colourForAge(int32_t age) const {
        return colourRamp[age < colourRampSize ? age : colourRampSize - 1];
    }
    // A dying cell (state 2 to states - 1) fades from the newborn's colour, the
    // only colour a cell that lives one generation ever shows, to the
    // background, an equal step each generation: state 2 is the nearest to
    // living, and the step after the last state is the background itself.
    RgbaColour dyingColour(int32_t state, int32_t states, const RgbaColour& background) const;
    // A cell's colour under the rule, by its age (above 0 living, below 0 the
    // state 1 - age): a living cell its age's, a Generations rule's dying cell
    // its dying shade. A rule file's states take the colours its file gives
    // them, state 1 at every age; a state it gives none keeps its age's colour
    // (state 1) or takes its place on the ramp, spread over the file's states.
    RgbaColour cellColour(const LifeRule& rule, int32_t age, const RgbaColour& background) const;
};
