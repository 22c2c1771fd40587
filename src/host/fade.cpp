/*
 * Turns elapsed time into whole opacity steps, limited to 0 through 255.
 */
#include "host/fade.h"

#include <cmath>

int32_t fadeOpacity(double elapsedSeconds) {
    // 0.5 s gives 1 - (-30) = 31.
    double opacity = 1.0 - std::trunc(elapsedSeconds * -60.0);
    if (!(opacity >= 0.0)) return 0;  // also catches NaN
    return opacity > opaque ? opaque : int32_t(opacity);
}
