/*
 * Carries values between settings and the trackbars of dialog pages by window messages. Sliders
 * are bound first; applySliders then pushes the settings out and readSliders stores the positions
 * back, both refreshing the labels.
 */
#include "config/slider_bindings.h"

#include <commctrl.h>

void SliderBindings::bindSlider(HWND page, const SliderBinding& binding) {
    if (count == capacity) return;
    sliders[count++] = {page, binding};
}

void SliderBindings::applySliders() {
    for (int32_t index = 0; index < count; ++index) applySlider(sliders[index]);
}

void SliderBindings::applySlider(const PageSlider& slider) {
    const SliderSetting setting = sliderSetting(slider.binding);
    // The range goes first because a trackbar clamps a new position to its current range.
    // MAKELPARAM keeps 16 bits of each end.
    SendDlgItemMessageA(slider.page, slider.binding.sliderId, TBM_SETRANGE, FALSE,
                        MAKELPARAM(setting.low, setting.high));
    SendDlgItemMessageA(slider.page, slider.binding.sliderId, TBM_SETPOS, TRUE, setting.position);
    showSliderValue(slider);
}

void SliderBindings::readSliders() {
    for (int32_t index = 0; index < count; ++index) {
        const PageSlider& slider = sliders[index];
        storeSliderPosition(slider.binding,
                            int32_t(SendDlgItemMessageA(slider.page, slider.binding.sliderId, TBM_GETPOS, 0, 0)));
        // The label is formatted from the bound setting, so the position must be stored before
        // this.
        showSliderValue(slider);
    }
}

void SliderBindings::showSliderValue(const PageSlider& slider) {
    if (slider.binding.labelId == 0) return;
    SetDlgItemTextA(slider.page, slider.binding.labelId, sliderLabel(slider.binding).text());
}
