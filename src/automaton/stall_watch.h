#pragma once
// Notices a colony that has stopped changing or repeats itself with a short
// period, from one fingerprint per generation kept in a small ring.

#include <cstdint>

class StallWatch {
public:
    // Common oscillators repeat every 2, 3, 8, 14 or 15 generations; a colony of
    // them is as still as a colony of blocks.
    static constexpr int32_t longestPeriod = 30;
    static constexpr int32_t patience = 200;  // generations of repeating before it counts as stalled

    // Takes the fingerprint of the generation just made. True once the colony
    // has repeated a generation of the last longestPeriod for patience
    // generations in a row; the watch then starts afresh.
    bool stalled(uint64_t fingerprint);
    void reset();

private:
    uint64_t recent_[longestPeriod] = {};
    int32_t recorded_ = 0;
    int32_t next_ = 0;
    int32_t repeating_ = 0;
};
