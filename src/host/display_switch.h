#pragma once
// Switching the display for a full-screen run, and back.

#include "common/display_mode_record.h"

// Applies the mode; a refusal is shown to the user and gives false. A mode with
// no width, height or depth gives the display back the mode the registry holds.
bool switchDisplayTo(const DisplayModeRecord& mode);
