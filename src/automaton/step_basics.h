#pragma once
// What the grid's steps share, so that each gives the same colony: how old a
// cell grows, the torus's wrap and the mix of a generation's fingerprint.

#include <cstdint>

namespace stepBasics {

constexpr int32_t oldestSurvivingAge = 60;  // while bursting
constexpr int32_t oldestAge = INT32_MAX;    // without bursting, ages stop growing here

// Coordinates at most one grid size outside the grid, folded back onto it.
inline int32_t wrap(int32_t coordinate, int32_t size) {
    if (coordinate < 0) return coordinate + size;
    if (coordinate >= size) return coordinate - size;
    return coordinate;
}

// A group of eight positions' share of a generation's fingerprint, from their
// placing flags (one a byte) and where they are: a sum of these, so that no
// order of summing matters, from a mix that no simple rearrangement of flags keeps.
inline uint64_t fingerprintOf(uint64_t flags, int32_t position) {
    const uint64_t mixed = (flags + uint64_t(uint32_t(position)) * 0xC2B2AE3D27D4EB4Full) * 0x9E3779B97F4A7C15ull;
    return mixed ^ mixed >> 32;
}

}  // namespace stepBasics
