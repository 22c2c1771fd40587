#pragma once
// The patterns that the settings' choice of start gives: none for soups, the
// gallery's chosen pattern or every one, or the patterns of the folder.

#include "life/life_settings.h"
#include "patterns/pattern_folder.h"
#include "patterns/pattern_sequence.h"

// Empties the sequence first; for a folder, what reading it gave (empty for no folder).
FolderRead gatherSeedingPatterns(const LifeSettings& settings, PatternSequence& patterns);
