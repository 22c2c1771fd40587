#pragma once
// The cellular automaton: a wrapping grid of aged cells under a life-like rule
// (Conway's four classic rules unless set otherwise) and, while bursting is on,
// a fifth that splits a cell past age 60 into children around it; the seeding of
// a colony, the reseeding of one that thins out or stalls, and the colour ramp
// by age.

#include <cstddef>
#include <cstdint>

#include "life/life_rule.h"
#include "life/stall_watch.h"

// A generation with this many placements or fewer leaves a colony thinned out.
constexpr int32_t thinnedOutPlacements = 15;

// The C runtime's rand in the saver; tests pass a scripted sequence.
using RandomNumbers = int (*)();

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

// How the grid obtains and gives back its arrays; tests replace it to see an
// allocation fail.
struct GridMemoryCalls {
    void* (*obtain)(size_t count, size_t size);  // zeroed, or null
    void (*release)(void* block);
};
extern GridMemoryCalls gridMemoryCalls;

class PatternSequence;

class LifeGrid {
public:
    LifeGrid() = default;
    ~LifeGrid();
    LifeGrid(const LifeGrid&) = delete;
    LifeGrid& operator=(const LifeGrid&) = delete;

    // Takes the size and point sizes; cellCount follows, and arrays held for the
    // previous size are released.
    void setLayout(const GridLayout& layout);
    // Obtains the four arrays of cellCount cleared integers, replacing any held.
    // On failure none is kept and the result is false.
    bool allocate();
    void releaseArrays();

    // Adds one to the eight wrapped neighbours' counts and sets the age at (x, y),
    // without looking at what is there.
    void placeCell(int32_t* targetAges, int32_t* targetCounts, int32_t x, int32_t y, int32_t age);
    // A random soup sprinkled over the colony as it is.
    void seedColony(RandomNumbers random);
    // Empties the colony: no cells, no counts, and the stall watch starts afresh.
    void clearColony();
    // A fresh start: the colony is emptied, then sown with the next of patterns
    // when they are set (which also sets the rule), else with a random soup.
    void sowColony(RandomNumbers random);
    // With randomColours, first replaces the three stage colours (in memory only).
    void buildColours(int32_t& youngColour, int32_t& midColour, int32_t& oldColour, bool randomColours,
                      RandomNumbers random);
    // One generation under the rule, the ageing and, with bursting, the fifth
    // rule; nothing is reseeded.
    void stepGeneration(RandomNumbers random);
    // One generation, then the reseeding: a colony left with 15 placements or
    // fewer gets a soup sprinkled over its survivors (or, with patterns, a fresh
    // start); one that has stalled (see StallWatch) gets a fresh start. After a
    // reseeding the result is true: the caller rebuilds the colours.
    bool computeGeneration(RandomNumbers random);

    // Calls visit(x, y, age) for every living cell in scan order.
    template <class Visit>
    void forEachLiveCell(Visit visit) const {
        if (ages == nullptr) return;
        for (int32_t y = 0, i = 0; y < rows; ++y)
            for (int32_t x = 0; x < columns; ++x, ++i)
                if (ages[i] > 0) visit(x, y, ages[i]);
    }
    const RgbaColour& colourForAge(int32_t age) const {
        return colourRamp[age < colourRampSize ? age : colourRampSize - 1];
    }

    int32_t columns = 80;
    int32_t rows = 60;
    int32_t cellCount = 0;
    int32_t placedCount = 0;
    int32_t* neighbourCounts = nullptr;
    int32_t* ages = nullptr;
    int32_t* nextAges = nullptr;
    int32_t* nextNeighbourCounts = nullptr;
    float stepInterval = 0.0f;
    float cellSize = 4.0f;
    float holeSize = 2.0f;
    RgbaColour colourRamp[colourRampSize] = {};

    LifeRule rule = conwayRule;
    bool bursting = true;                 // cells past age 60 split into children
    PatternSequence* patterns = nullptr;  // when set, fresh starts take their next pattern; not owned
    enum class Reseed { none, thinnedOut, stalled };
    Reseed lastReseed = Reseed::none;  // what the last computeGeneration did
    // Of the colony made by the last step, from the positions its scan flagged
    // for a cell (those that burst among them, not their children), not from
    // ages, which change every generation: equal colonies give equal fingerprints.
    uint64_t fingerprint = 0;
    StallWatch stallWatch;

private:
    void scanGeneration(RandomNumbers random);
    void placeChildren(int32_t x, int32_t y, int32_t count, RandomNumbers random);
};
