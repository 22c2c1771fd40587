#pragma once
// The trackbars of the effect's settings page, each bound to one setting.

#include <windows.h>

#include "life/slider_binding.h"

class SliderBindings {
public:
    static constexpr int32_t capacity = 8;

    // A binding beyond the capacity is not kept.
    void bindSlider(HWND page, int32_t sliderId, int32_t labelId, float minimum, float maximum, float scale,
                    float* floatTarget, int32_t* intTarget, const char* suffix);
    // Range, position and label of every trackbar from its setting.
    void applySliders();
    void applySlider(const SliderBinding& binding);
    // Every setting from its trackbar's position.
    void readSliders();
    void showSliderValue(const SliderBinding& binding);

    // In the order they were bound; a fixed table keeps the saver free of the
    // standard library's containers and their exception support.
    SliderBinding bindings[capacity];
    int32_t count = 0;
};
