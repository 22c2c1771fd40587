#pragma once
// The effect's own page of the settings dialog (resource 111), captioned
// "Settings": the colour swatches, the drawing switches and the speed and size
// sliders, editing the effect's settings in memory.

#include <windows.h>

#include "common/resource_ids.h"
#include "config/settings_dialog.h"
#include "config/slider_bindings.h"
#include "life/life_settings.h"

class LifeSettingsPage : public EffectPage {
public:
    explicit LifeSettingsPage(LifeSettings& settings) : settings_(settings) {}

    int templateId() const override { return IDD_EFFECT_PAGE; }
    const char* caption() const override { return "Settings"; }
    void fill(HWND page) override;
    INT_PTR handleMessage(const DialogMessage& message) override;

private:
    void handleCommand(HWND page, int controlId);

    LifeSettings& settings_;
    SliderBindings sliderBindings_;
};
