#pragma once
// A trackbar bound to one setting: the arithmetic between the setting's value and
// the trackbar's range and position, and the text that shows the value. It names
// no window: the Win32 layer keeps the page that holds the trackbar beside it.

#include <cstdint>

#include "common/byte_string.h"

struct SliderBinding {
    int32_t sliderId;
    int32_t labelId;  // 0: no label
    float minimum;
    float maximum;
    float scale;  // trackbar units per unit of value
    float* floatTarget;
    int32_t* intTarget;  // wins over floatTarget when both are set
    const char* suffix;  // appended to the shown value; may be null
};

struct SliderSetting {
    int32_t low;  // the trackbar's range
    int32_t high;
    int32_t position;
};

// The range and position that show the bound value. A negative minimum shifts
// the range to start at 0.
SliderSetting sliderSetting(const SliderBinding& binding);

// Stores the value that a trackbar position stands for into the target(s).
void storeSliderPosition(const SliderBinding& binding, int32_t position);

// The bound value as shown: "%d" for an integer, "%.0f" for a float at scale 1,
// else "%.2f"; then the suffix.
ByteString sliderLabel(const SliderBinding& binding);
