/*
 * Decides from a running count: 1, 4, 8 and 12 are due, and so is 0.
 */
#include "config/renderer_check.h"

bool rendererCheckDue(int32_t dialogOpenCount) { return dialogOpenCount == 1 || dialogOpenCount % 4 == 0; }
