#include "life/cell_look.h"

#include <cmath>

#include "automaton/colony.h"
#include "automaton/step_basics.h"
#include "rules/compiled_rule.h"

namespace {

constexpr int32_t midColourAge = 10;
constexpr int32_t oldColourAge = 50;

// The even number above value: an even value is raised by 2. Subtracting the
// remainder first keeps the result exact.
float nextEvenAbove(float value) { return value - std::fmod(value, 2.0f) + 2.0f; }

int32_t randomColour(RandomNumbers& random) {
    const uint32_t green = uint32_t(random.next() % 255);
    const uint32_t blue = uint32_t(random.next() % 255);
    const uint32_t red = uint32_t(random.next() % 255);
    return int32_t(red | green << 8 | blue << 16);
}

RgbaColour mix(const RgbaColour& from, const RgbaColour& to, float t) {
    return {(1.0f - t) * from.red + t * to.red, (1.0f - t) * from.green + t * to.green,
            (1.0f - t) * from.blue + t * to.blue, 1.0f};
}

}  // namespace

int32_t clampSlider(int32_t value) { return value < 0 ? 0 : value > 100 ? 100 : value; }

GridLayout gridLayout(int32_t effectSize, int32_t windowWidth, bool preview) {
    if (preview) return {40, 30, 4.0f, 2.0f};
    const ColonySize size = colonySizeFor(clampSlider(effectSize));
    float cellWidth = float(windowWidth < 0 ? 0 : windowWidth) / float(size.columns);
    if (cellWidth > 4.0f) cellWidth -= 3.0f;
    const float cellSize = nextEvenAbove(cellWidth);
    const float holeSize = nextEvenAbove(cellWidth * 0.5f);
    return {size.columns, size.rows, cellSize, holeSize == cellSize ? 0.0f : holeSize};
}

GridLayout grownGridLayout(int32_t columns, int32_t rows, int32_t width, int32_t height) {
    const float pitch = std::fmin(float(width) / float(columns), float(height) / float(rows));
    const float cellSize = std::fmax(1.0f, std::round(pitch));
    return {columns, rows, cellSize, cellSize >= 4.0f ? std::floor(cellSize * 0.5f) : 0.0f};
}

float stepIntervalFor(int32_t animationSpeed) { return float(100 - clampSlider(animationSpeed)) * 0.001f; }

RgbaColour colourFromColorref(int32_t colour) {
    const uint32_t bits = uint32_t(colour);
    return {float(bits & 0xFF) / 255.0f, float(bits >> 8 & 0xFF) / 255.0f, float(bits >> 16 & 0xFF) / 255.0f, 1.0f};
}

void CellLook::buildColours(int32_t& youngColour, int32_t& midColour, int32_t& oldColour, bool randomColours,
                            RandomNumbers& random) {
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

RgbaColour CellLook::dyingColour(int32_t state, int32_t states, const RgbaColour& background) const {
    return mix(colourRamp[1], background, float(state - 1) / float(states - 1));
}

RgbaColour CellLook::cellColour(const LifeRule& rule, int32_t age, const RgbaColour& background) const {
    const int32_t state = stepBasics::stateOfAge(age);
    const CompiledRule* file = rule.notation == RuleNotation::file ? rule.compiled : nullptr;
    if (file != nullptr && file->coloured(state)) {
        const RuleColour colour = file->colour(state);
        return {float(colour.red) / 255.0f, float(colour.green) / 255.0f, float(colour.blue) / 255.0f, 1.0f};
    }
    if (state == 1) return colourForAge(age);
    if (file == nullptr) return dyingColour(state, rule.states, background);
    return colourRamp[1 + (state - 1) * (colourRampSize - 2) / (rule.states - 1)];
}
