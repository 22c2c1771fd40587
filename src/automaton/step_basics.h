#pragma once
// What every engine's step shares, so that each gives the same colony: how old
// a cell grows and when it bursts, where its children go, the torus's wrap, a
// position's state as the flagging reads it and the mix of a generation's
// fingerprint.

#include <cstdint>

#include "automaton/random_numbers.h"

namespace stepBasics {

constexpr int32_t oldestSurvivingAge = 60;  // while bursting
constexpr int32_t oldestAge = INT32_MAX;    // without bursting, ages stop growing here

// A living cell past this age bursts, or, without bursting, is one at
// oldestAge, which keeps its age.
constexpr int32_t burstAgeFor(bool bursting) { return bursting ? oldestSurvivingAge : oldestAge - 1; }

// A position's age read as its state: 0 dead, 1 living, 2 or more dying (the
// age of a dying cell is 1 - state).
constexpr int32_t stateOfAge(int32_t age) { return age > 0 ? 1 : age == 0 ? 0 : 1 - age; }

// A position's state as one byte for flagging: its count, plus livingFlag for a
// living cell. Counts stay at 16 or below (at most two placements land on one
// position in a generation), so the two never meet.
constexpr uint8_t livingFlag = 32;

// Coordinates at most one grid size outside the grid, folded back onto it.
inline int32_t wrap(int32_t coordinate, int32_t size) {
    if (coordinate < 0) return coordinate + size;
    if (coordinate >= size) return coordinate - size;
    return coordinate;
}

// Where a bursting cell at (x, y) puts a child: up to three cells away each
// way, x drawn before y.
struct ChildSpot {
    int32_t x, y;
};
inline ChildSpot childSpot(int32_t x, int32_t y, int32_t columns, int32_t rows, RandomNumbers& random) {
    const int32_t childX = wrap(x + random.next() % 6 - 3, columns);
    const int32_t childY = wrap(y + random.next() % 6 - 3, rows);
    return {childX, childY};
}

// A group of eight positions' share of a generation's fingerprint, from their
// placing flags (one a byte) and where they are: a sum of these, so that no
// order of summing matters, from a mix that no simple rearrangement of flags keeps.
// The mix is linear up to its last step, so that an engine may sum the flags'
// part and the position's part apart: fingerprintOf(flags, position) is
// fingerprintOfMixed(mixedFlags(flags) + mixedPosition(position)).
constexpr uint64_t positionFactor = 0xC2B2AE3D27D4EB4Full, mixFactor = 0x9E3779B97F4A7C15ull;
constexpr uint64_t mixedFlags(uint64_t flags) { return flags * mixFactor; }
constexpr uint64_t mixedPosition(int32_t position) { return uint64_t(uint32_t(position)) * positionFactor * mixFactor; }
constexpr uint64_t fingerprintOfMixed(uint64_t mixed) { return mixed ^ mixed >> 32; }
inline uint64_t fingerprintOf(uint64_t flags, int32_t position) {
    return fingerprintOfMixed((flags + uint64_t(uint32_t(position)) * positionFactor) * mixFactor);
}

}  // namespace stepBasics
