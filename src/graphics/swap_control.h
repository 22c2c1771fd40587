#pragma once
// Presenting frames in step with the display: whether a driver's list of
// extensions offers one, and the swap interval that keeps a target frame rate.

#include <cstdint>

// True when the space-separated list holds the name as a whole word.
bool extensionListed(const char* list, const char* name);

// The swap interval for frames frameInterval seconds apart on a display of
// refreshRate Hz: 1 (a present waits for the display's next refresh) where
// that is no faster than the target, 0 where the target is faster than the
// display or unpaced; -1, leave the driver's choice, where the rate is unknown
// (Windows reports 0 or 1 then).
int32_t swapIntervalFor(float frameInterval, int32_t refreshRate);
