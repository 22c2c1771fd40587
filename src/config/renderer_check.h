#pragma once
// When the settings dialog looks for a slow software renderer.

#include <cstdint>

// The first opening and every fourth one run the check.
bool rendererCheckDue(int32_t dialogOpenCount);
