#include "life/life_grid.h"

#if __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "the generation scan reads its byte flags as little-endian words"
#endif

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "life/pattern_sequence.h"

namespace {

constexpr int32_t smallestSide = 4;
constexpr int32_t oldestSurvivingAge = 60;  // while bursting
constexpr int32_t oldestAge = INT32_MAX;    // without bursting, ages stop growing here
constexpr int32_t runLength = 128;          // positions flagged at a time, a multiple of 16 (measured fastest)
constexpr int32_t midColourAge = 10;
constexpr int32_t oldColourAge = 50;

void* obtainZeroed(size_t count, size_t size) { return std::calloc(count, size); }
void releaseBlock(void* block) { std::free(block); }

// Coordinates at most one grid size outside the grid, folded back onto it.
int32_t wrap(int32_t coordinate, int32_t size) {
    if (coordinate < 0) return coordinate + size;
    if (coordinate >= size) return coordinate - size;
    return coordinate;
}

// The even number above value: an even value is raised by 2. Subtracting the
// remainder first keeps the result exact.
float nextEvenAbove(float value) { return value - std::fmod(value, 2.0f) + 2.0f; }

// One placement, given the array offsets of the three rows and the three columns
// around the position, already wrapped.
inline void place(int32_t* targetAges, int32_t* targetCounts, int32_t rowBelow, int32_t row, int32_t rowAbove,
                  int32_t left, int32_t x, int32_t right, int32_t age) {
    ++targetCounts[rowBelow + left];
    ++targetCounts[rowBelow + x];
    ++targetCounts[rowBelow + right];
    ++targetCounts[row + left];
    ++targetCounts[row + right];
    ++targetCounts[rowAbove + left];
    ++targetCounts[rowAbove + x];
    ++targetCounts[rowAbove + right];
    targetAges[row + x] = age;
}

// A position's state as one byte, its neighbour count plus livingState for a
// living cell, and the states in which the rule places a cell, as ranges of
// consecutive states (B3678 is 3, and 6 to 8). Counts stay at 16 or below (at
// most two placements land on one position in a generation), so the two halves
// never meet.
constexpr uint8_t livingState = 32;
constexpr uint8_t noState = 0xFF;  // the positions of a run past the row's end

struct PlacingRanges {
    uint8_t first[10];
    uint8_t span[10];  // the range's states are first to first + span
    int32_t count = 0;

    explicit PlacingRanges(const LifeRule& rule) {
        add(rule.birth, 0);
        add(rule.survival, livingState);
    }
    void add(uint32_t counts, uint8_t offset) {
        for (uint32_t neighbours = 0; neighbours <= 8; ++neighbours) {
            if ((counts >> neighbours & 1u) == 0) continue;
            const uint32_t state = offset + neighbours;
            if (count > 0 && uint32_t(first[count - 1] + span[count - 1] + 1) == state) {
                ++span[count - 1];
            } else {
                first[count] = uint8_t(state);
                span[count++] = 0;
            }
        }
    }
};

// A group of eight positions' share of a generation's fingerprint, from their
// placing flags and where they are: a sum of these, so that no order of
// summing matters, from a mix that no simple rearrangement of flags keeps.
inline uint64_t fingerprintOf(uint64_t flags, int32_t position) {
    const uint64_t mixed = (flags + uint64_t(uint32_t(position)) * 0xC2B2AE3D27D4EB4Full) * 0x9E3779B97F4A7C15ull;
    return mixed ^ mixed >> 32;
}

int32_t randomColour(RandomNumbers random) {
    const uint32_t green = uint32_t(random() % 255);
    const uint32_t blue = uint32_t(random() % 255);
    const uint32_t red = uint32_t(random() % 255);
    return int32_t(red | green << 8 | blue << 16);
}

RgbaColour mix(const RgbaColour& from, const RgbaColour& to, float t) {
    return {(1.0f - t) * from.red + t * to.red, (1.0f - t) * from.green + t * to.green,
            (1.0f - t) * from.blue + t * to.blue, 1.0f};
}

}  // namespace

GridMemoryCalls gridMemoryCalls = {obtainZeroed, releaseBlock};

int32_t clampSlider(int32_t value) { return value < 0 ? 0 : value > 100 ? 100 : value; }

GridLayout gridLayout(int32_t effectSize, int32_t windowWidth, bool preview) {
    if (preview) return {40, 30, 4.0f, 2.0f};
    const int32_t size = clampSlider(effectSize);
    int32_t columns = int32_t(std::floor(float(100 - size) * 1.96f + 4.0f));
    int32_t rows = int32_t(std::floor(float(columns) * 0.75f));
    if (columns < smallestSide) columns = smallestSide;
    if (rows < smallestSide) rows = smallestSide;

    float cellWidth = float(windowWidth < 0 ? 0 : windowWidth) / float(columns);
    if (cellWidth > 4.0f) cellWidth -= 3.0f;
    const float cellSize = nextEvenAbove(cellWidth);
    const float holeSize = nextEvenAbove(cellWidth * 0.5f);
    return {columns, rows, cellSize, holeSize == cellSize ? 0.0f : holeSize};
}

float stepIntervalFor(int32_t animationSpeed) { return float(100 - clampSlider(animationSpeed)) * 0.001f; }

RgbaColour colourFromColorref(int32_t colour) {
    const uint32_t bits = uint32_t(colour);
    return {float(bits & 0xFF) / 255.0f, float(bits >> 8 & 0xFF) / 255.0f, float(bits >> 16 & 0xFF) / 255.0f, 1.0f};
}

LifeGrid::~LifeGrid() { releaseArrays(); }

void LifeGrid::setLayout(const GridLayout& layout) {
    releaseArrays();
    columns = layout.columns;
    rows = layout.rows;
    cellSize = layout.cellSize;
    holeSize = layout.holeSize;
    cellCount = columns * rows;
}

bool LifeGrid::allocate() {
    releaseArrays();
    for (int32_t** array : {&neighbourCounts, &ages, &nextAges, &nextNeighbourCounts}) {
        *array = static_cast<int32_t*>(gridMemoryCalls.obtain(size_t(cellCount), sizeof(int32_t)));
        if (*array == nullptr) {
            releaseArrays();
            return false;
        }
    }
    return true;
}

void LifeGrid::releaseArrays() {
    for (int32_t** array : {&neighbourCounts, &ages, &nextAges, &nextNeighbourCounts}) {
        if (*array != nullptr) gridMemoryCalls.release(*array);
        *array = nullptr;
    }
}

void LifeGrid::placeCell(int32_t* targetAges, int32_t* targetCounts, int32_t x, int32_t y, int32_t age) {
    place(targetAges, targetCounts, wrap(y - 1, rows) * columns, y * columns, wrap(y + 1, rows) * columns,
          wrap(x - 1, columns), x, wrap(x + 1, columns), age);
    ++placedCount;
}

void LifeGrid::seedColony(RandomNumbers random) {
    placedCount = 0;
    if (ages == nullptr) return;
    const int32_t attempts = cellCount / 2 + random() % (cellCount - cellCount / 2);
    for (int32_t attempt = 0; attempt < attempts; ++attempt) {
        const int32_t x = random() % columns;
        const int32_t y = random() % rows;
        if (ages[y * columns + x] == 0) placeCell(ages, neighbourCounts, x, y, 1);
    }
}

void LifeGrid::buildColours(int32_t& youngColour, int32_t& midColour, int32_t& oldColour, bool randomColours,
                            RandomNumbers random) {
    if (randomColours) {
        youngColour = randomColour(random);
        midColour = randomColour(random);
        oldColour = randomColour(random);
    }
    const RgbaColour young = colourFromColorref(youngColour);
    const RgbaColour mid = colourFromColorref(midColour);
    const RgbaColour old = colourFromColorref(oldColour);
    colourRamp[0] = young;
    for (int32_t age = 1; age <= midColourAge; ++age)
        colourRamp[age] = mix(young, mid, float(age) / float(midColourAge));
    for (int32_t age = midColourAge + 1; age < colourRampSize; ++age)
        colourRamp[age] = mix(mid, old, float(age - midColourAge) / float(oldColourAge - midColourAge));
}

void LifeGrid::clearColony() {
    stallWatch.reset();
    if (ages == nullptr) return;
    const size_t bytes = size_t(cellCount) * sizeof(int32_t);
    std::memset(ages, 0, bytes);
    std::memset(neighbourCounts, 0, bytes);
}

void LifeGrid::sowColony(RandomNumbers random) {
    clearColony();
    if (patterns != nullptr)
        patterns->sowNext(*this, random);
    else
        seedColony(random);
}

void LifeGrid::stepGeneration(RandomNumbers random) {
    if (ages == nullptr) return;
    scanGeneration(random);
    // The generation built becomes the current one; the arrays trade places
    // rather than being copied.
    const size_t bytes = size_t(cellCount) * sizeof(int32_t);
    std::swap(ages, nextAges);
    std::memset(nextAges, 0, bytes);
    std::swap(neighbourCounts, nextNeighbourCounts);
    std::memset(nextNeighbourCounts, 0, bytes);
}

bool LifeGrid::computeGeneration(RandomNumbers random) {
    lastReseed = Reseed::none;
    if (ages == nullptr) return false;
    stepGeneration(random);
    if (placedCount <= thinnedOutPlacements) {
        lastReseed = Reseed::thinnedOut;
        if (patterns != nullptr) {
            sowColony(random);
        } else {
            stallWatch.reset();
            seedColony(random);
        }
        return true;
    }
    if (!stallWatch.stalled(fingerprint)) return false;
    lastReseed = Reseed::stalled;
    sowColony(random);
    return true;
}

// Rows bottom to top, each left to right: children of old cells are placed as
// their parent is met, so what a later position finds in the next generation
// depends on this order.
//
// Only about one position in ten places anything, scattered, so a branch on each
// position mispredicts often. Instead each run of positions is first flagged
// without branches (a cell is placed where the position's state, its count and
// whether it lives, is one in which the rule places a cell), and the flags are
// then read eight at a time, so that empty stretches cost one test and only
// flagged positions are visited.
void LifeGrid::scanGeneration(RandomNumbers random) {
    // Locals, so that stores into the arrays cannot make the compiler reload them.
    const int32_t width = columns;
    const int32_t height = rows;
    const int32_t* const currentAges = ages;
    const int32_t* const currentCounts = neighbourCounts;
    int32_t* const targetAges = nextAges;
    int32_t* const targetCounts = nextNeighbourCounts;
    const PlacingRanges placingRanges(rule);
    // Without bursting, a cell past this age is one at oldestAge, which keeps its age.
    const int32_t burstAge = bursting ? oldestSurvivingAge : oldestAge - 1;
    placedCount = 0;
    int32_t placed = 0;
    uint64_t print = 0;
    for (int32_t y = 0; y < height; ++y) {
        const int32_t row = y * width;
        const int32_t rowBelow = wrap(y - 1, height) * width;
        const int32_t rowAbove = wrap(y + 1, height) * width;
        for (int32_t runStart = 0; runStart < width; runStart += runLength) {
            const int32_t runEnd = runStart + runLength < width ? runStart + runLength : width;
            uint8_t state[runLength];
            for (int32_t x = runStart; x < runEnd; ++x)
                state[x - runStart] =
                    uint8_t(currentCounts[row + x]) | (currentAges[row + x] > 0 ? livingState : uint8_t(0));
            for (int32_t x = runEnd - runStart; x < runLength; ++x) state[x] = noState;
            // One pass over the run for each range of placing states, which
            // compilers make into compares of sixteen states at once.
            uint8_t placing[runLength] = {};
            for (int32_t i = 0; i < placingRanges.count; ++i) {
                const uint8_t first = placingRanges.first[i], span = placingRanges.span[i];
                for (int32_t x = 0; x < runLength; ++x) placing[x] |= uint8_t(uint8_t(state[x] - first) <= span);
            }
            for (int32_t group = 0; group < runLength; group += 8) {
                uint64_t flags;
                std::memcpy(&flags, placing + group, sizeof flags);
                if (flags != 0) print += fingerprintOf(flags, row + runStart + group);
                while (flags != 0) {
                    const int32_t x = runStart + group + (__builtin_ctzll(flags) >> 3);  // lowest address first
                    flags &= flags - 1;
                    const int32_t age = currentAges[row + x];
                    if (age > burstAge && bursting) {
                        placeChildren(x, y, currentCounts[row + x], random);
                        continue;
                    }
                    const int32_t nextAge = age > burstAge ? age : age + 1;
                    const int32_t left = x == 0 ? width - 1 : x - 1;
                    const int32_t right = x == width - 1 ? 0 : x + 1;
                    place(targetAges, targetCounts, rowBelow, row, rowAbove, left, x, right, nextAge);
                    ++placed;
                }
            }
        }
    }
    placedCount += placed;  // the children's placements are counted in placeCell
    fingerprint = print;
}

void LifeGrid::placeChildren(int32_t x, int32_t y, int32_t count, RandomNumbers random) {
    for (int32_t child = 0; child < count; ++child) {
        const int32_t childX = wrap(x + random() % 6 - 3, columns);
        const int32_t childY = wrap(y + random() % 6 - 3, rows);
        if (nextAges[childY * columns + childX] == 0) placeCell(nextAges, nextNeighbourCounts, childX, childY, 1);
    }
}
