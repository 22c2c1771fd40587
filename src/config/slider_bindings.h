#pragma once
// The trackbars of a settings page, each bound to one setting.

#include <windows.h>

#include "config/slider_binding.h"

// A binding and the page that holds its trackbar and label.
struct PageSlider {
    HWND page;
    SliderBinding binding;
};

class SliderBindings {
public:
    static constexpr int32_t capacity = 8;

    // A binding beyond the capacity is not kept.
    void bindSlider(HWND page, const SliderBinding& binding);
    // Range, position and label of every trackbar from its setting.
    void applySliders();
    // Every setting from its trackbar's position.
    void readSliders();

    // In the order they were bound; a fixed table keeps the saver free of the
    // standard library's containers and their exception support.
    PageSlider sliders[capacity];
    int32_t count = 0;

private:
    static void applySlider(const PageSlider& slider);
    static void showSliderValue(const PageSlider& slider);
};
