#pragma once
// Where the automaton's random numbers come from: soups, children's places,
// random colours. Handed in, so that the saver, the runner and the tests each
// choose their own source and no caller keeps a generator in a global.

#include <cstdint>

class RandomNumbers {
public:
    static constexpr int32_t largest = 32767;  // as the Windows C runtime's rand

    virtual ~RandomNumbers() = default;
    // 0 to largest.
    virtual int32_t next() = 0;
};

// The Windows C runtime's generator with a seed of ours, so that a seed gives
// the same soup on every system and compiler.
class SeededRandom final : public RandomNumbers {
public:
    explicit SeededRandom(uint32_t seed) : state_(seed) {}
    int32_t next() override {
        state_ = state_ * 214013u + 2531011u;
        return int32_t(state_ >> 16 & 0x7FFF);
    }

private:
    uint32_t state_;
};
