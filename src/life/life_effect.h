#pragma once
// LifeEffect: the concrete saver, a game of life whose cells age and colour with age.

#include "host/saver_base.h"

class LifeEffect : public SaverBase {};
