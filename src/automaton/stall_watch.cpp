#include "automaton/stall_watch.h"

bool StallWatch::stalled(uint64_t fingerprint) {
    bool repeats = false;
    for (int32_t i = 0; i < recorded_; ++i) repeats |= recent_[i] == fingerprint;
    repeating_ = repeats ? repeating_ + 1 : 0;
    recent_[next_] = fingerprint;
    next_ = (next_ + 1) % longestPeriod;
    if (recorded_ < longestPeriod) ++recorded_;
    if (repeating_ < patience) return false;
    reset();
    return true;
}

void StallWatch::reset() { *this = StallWatch(); }
