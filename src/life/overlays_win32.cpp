// The frame-rate and date/time overlays, drawn over the cells with the packed
// bitmap font. Not drawn yet: the font and text drawing they need come later.

#include "life/life_effect.h"

void LifeEffect::loadOverlayFont() {}

void LifeEffect::drawFrameRate() {}

void LifeEffect::drawDateTime() {}
