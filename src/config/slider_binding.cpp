/*
 * Converts between a bound value and a trackbar's integer range and position. sliderSetting goes
 * from the value to the trackbar and storeSliderPosition goes back, so both must apply the same
 * scale and shift. Their float-to-integer steps pass through truncated.
 */
#include "config/slider_binding.h"

#include <cstdio>

namespace {

// Truncates toward zero; values beyond the integer range saturate and NaN gives 0,
// so that damaged settings cannot make the conversion undefined.
int32_t truncated(double value) {
    // NaN is the only value that differs from itself.
    if (!(value == value)) return 0;
    if (value >= 2147483647.0) return INT32_MAX;
    if (value <= -2147483648.0) return INT32_MIN;
    return int32_t(value);
}

}  // namespace

SliderSetting sliderSetting(const SliderBinding& binding) {
    // The limits lose their fraction before scaling: a maximum of 2.5 at scale 10 ends the range
    // at 20, not 25.
    const int32_t low = truncated(binding.minimum);
    const int32_t high = truncated(binding.maximum);
    float value = binding.floatTarget != nullptr ? *binding.floatTarget : 0.0f;
    if (binding.intTarget != nullptr) value = float(*binding.intTarget);
    const float scale = binding.scale;
    if (binding.minimum >= 0)
        return {truncated(float(low) * scale), truncated(float(high) * scale), truncated(value * scale)};
    // For -1 to 1 at scale 100 the range is 0 to 200, and 0.25 sits at 125. The subtraction is
    // done in 64 bits because the span of two 32-bit limits can exceed 32.
    return {0, truncated(float(int64_t(high) - low) * scale), truncated((value - float(low)) * scale)};
}

void storeSliderPosition(const SliderBinding& binding, int32_t position) {
    // The inverse of sliderSetting: a shifted range adds its lower end back after
    // scaling.
    float value = float(position) / binding.scale;
    if (binding.minimum < 0) value += float(truncated(binding.minimum));
    if (binding.floatTarget != nullptr) *binding.floatTarget = value;
    if (binding.intTarget != nullptr) *binding.intTarget = truncated(value);
}

ByteString sliderLabel(const SliderBinding& binding) {
    char text[256] = "";
    int length = 0;
    if (binding.intTarget != nullptr)
        length = std::snprintf(text, sizeof text, "%d", *binding.intTarget);
    else if (binding.floatTarget != nullptr)
        length = std::snprintf(text, sizeof text, binding.scale == 1.0f ? "%.0f" : "%.2f", *binding.floatTarget);
    // snprintf returns the length it needed, so the suffix is added only when the number was
    // written whole.
    if (binding.suffix != nullptr && length >= 0 && size_t(length) < sizeof text)
        std::snprintf(text + length, sizeof text - size_t(length), "%s", binding.suffix);
    return ByteString(text);
}
