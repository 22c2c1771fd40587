#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "config/slider_binding.h"

namespace {

SliderBinding binding(float minimum, float maximum, float scale, float* floatTarget, int32_t* intTarget,
                      const char* suffix = nullptr) {
    return {1098, 1099, minimum, maximum, scale, floatTarget, intTarget, suffix};
}

TEST(SliderBinding, RangeAndPositionShowTheValue) {
    const struct {
        float minimum, maximum, scale, value;
        bool integer;
        SliderSetting expected;
    } cases[] = {
        {0, 100, 1, 50, true, {0, 100, 50}},
        {0, 100, 1, 100, true, {0, 100, 100}},
        {10, 20, 10, 12.5f, false, {100, 200, 125}},
        {-5, 5, 10, 2.5f, false, {0, 100, 75}},  // a negative minimum shifts the range to 0
        {-5, 5, 1, -5, true, {0, 10, 0}},
        {-2.5f, 2.9f, 1, 0, false, {0, 4, 2}},        // the ends are truncated first
        {0, 100, 1, 100000, true, {0, 100, 100000}},  // out of range: the trackbar clamps it
    };
    for (const auto& c : cases) {
        float floatValue = c.value;
        int32_t intValue = int32_t(c.value);
        SliderSetting setting = sliderSetting(
            binding(c.minimum, c.maximum, c.scale, c.integer ? nullptr : &floatValue, c.integer ? &intValue : nullptr));
        EXPECT_EQ(setting.low, c.expected.low) << c.minimum << " " << c.value;
        EXPECT_EQ(setting.high, c.expected.high) << c.minimum << " " << c.value;
        EXPECT_EQ(setting.position, c.expected.position) << c.minimum << " " << c.value;
    }
}

TEST(SliderBinding, TheIntegerWinsOverTheFloatAndNoTargetCountsAsZero) {
    float floatValue = 30;
    int32_t intValue = 70;
    EXPECT_EQ(sliderSetting(binding(0, 100, 1, &floatValue, &intValue)).position, 70);
    EXPECT_EQ(sliderSetting(binding(0, 100, 1, nullptr, nullptr)).position, 0);
    EXPECT_EQ(sliderSetting(binding(-10, 10, 1, nullptr, nullptr)).position, 10);
}

TEST(SliderBinding, APositionReadsBackAsTheValueItShows) {
    const struct {
        float minimum, maximum, scale;
        int32_t position;
        float value;
    } cases[] = {
        {0, 100, 1, 100, 100}, {0, 100, 1, 0, 0}, {10, 20, 10, 125, 12.5f}, {-5, 5, 10, 75, 2.5f}, {-5, 5, 1, 0, -5},
    };
    for (const auto& c : cases) {
        float floatValue = -99;
        int32_t intValue = -99;
        SliderBinding both = binding(c.minimum, c.maximum, c.scale, &floatValue, &intValue);
        storeSliderPosition(both, c.position);
        EXPECT_FLOAT_EQ(floatValue, c.value) << c.minimum << " " << c.position;
        EXPECT_EQ(intValue, int32_t(c.value)) << c.minimum << " " << c.position;
        SliderBinding floatOnly = binding(c.minimum, c.maximum, c.scale, &floatValue, nullptr);
        EXPECT_EQ(sliderSetting(floatOnly).position, c.position) << "round trip " << c.minimum << " " << c.position;
    }
}

TEST(SliderBinding, ExtremeValuesSaturateInsteadOfOverflowing) {
    int32_t huge = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(sliderSetting(binding(0, 100, 1000, nullptr, &huge)).position, std::numeric_limits<int32_t>::max());
    float notANumber = std::nanf("");
    EXPECT_EQ(sliderSetting(binding(0, 100, 1, &notANumber, nullptr)).position, 0);
    int32_t value = 5;
    storeSliderPosition(binding(0, 100, 0, nullptr, &value), 50);  // a zero scale
    EXPECT_EQ(value, std::numeric_limits<int32_t>::max());
}

TEST(SliderBinding, LabelsShowTheValueInItsFormatAndTheSuffix) {
    float floatValue = 12.345f;
    int32_t intValue = 50;
    const struct {
        SliderBinding binding;
        const char* label;
    } cases[] = {
        {binding(0, 100, 1, nullptr, &intValue), "50"},
        {binding(0, 100, 1, &floatValue, nullptr), "12"},
        {binding(0, 100, 100, &floatValue, nullptr), "12.35"},
        {binding(0, 100, 1, &floatValue, &intValue, " %"), "50 %"},
        {binding(0, 100, 0.5f, &floatValue, nullptr, " s"), "12.35 s"},
        {binding(0, 100, 1, nullptr, &intValue, ""), "50"},
    };
    for (const auto& c : cases) EXPECT_STREQ(sliderLabel(c.binding).text(), c.label);
}

}  // namespace
