#pragma once
// The saver's random numbers: the C runtime's rand, seeded at each start.

#include <cstdlib>

#include "automaton/random_numbers.h"

class RuntimeRandom final : public RandomNumbers {
public:
    void seed(unsigned seed) { std::srand(seed); }
    int32_t next() override { return std::rand(); }
};
