/*
 * Keeps a table of trackbars and moves values both ways between them and their settings. Applying
 * goes from setting to trackbar and reading from trackbar to setting, and both end by refreshing
 * the label.
 */
#include "life/slider_bindings.h"

#include <commctrl.h>

namespace {

HWND pageOf(const SliderBinding& binding) { return static_cast<HWND>(binding.page); }

}  // namespace

void SliderBindings::bindSlider(HWND page, int32_t sliderId, int32_t labelId, float minimum, float maximum, float scale,
                                float* floatTarget, int32_t* intTarget, const char* suffix) {
    if (count == capacity) return;
    bindings[count++] = {page, sliderId, labelId, minimum, maximum, scale, floatTarget, intTarget, suffix};
}

void SliderBindings::applySliders() {
    for (int32_t index = 0; index < count; ++index) applySlider(bindings[index]);
}

void SliderBindings::applySlider(const SliderBinding& binding) {
    SliderSetting setting = sliderSetting(binding);
    // The range goes first because a trackbar clips a position to its present range. It is set
    // without a redraw, as the position message redraws. MAKELPARAM keeps 16 bits of each limit.
    SendDlgItemMessageA(pageOf(binding), binding.sliderId, TBM_SETRANGE, FALSE, MAKELPARAM(setting.low, setting.high));
    SendDlgItemMessageA(pageOf(binding), binding.sliderId, TBM_SETPOS, TRUE, setting.position);
    showSliderValue(binding);
}

void SliderBindings::readSliders() {
    for (int32_t index = 0; index < count; ++index) {
        const SliderBinding& binding = bindings[index];
        storeSliderPosition(binding, int32_t(SendDlgItemMessageA(pageOf(binding), binding.sliderId, TBM_GETPOS, 0, 0)));
        showSliderValue(binding);
    }
}

void SliderBindings::showSliderValue(const SliderBinding& binding) {
    // An id of 0 marks a slider without a label.
    if (binding.labelId == 0) return;
    SetDlgItemTextA(pageOf(binding), binding.labelId, sliderLabel(binding).text());
}
