#pragma once
// LifeEffect: the concrete effect, a game of life whose cells age and colour
// with age. It holds its settings, its colonies, the renderer that draws them,
// the overlays over them and its page of the settings dialog.

#include <windows.h>

#include "life/cell_renderer.h"
#include "life/colonies.h"
#include "life/life_settings.h"
#include "life/overlays.h"
#include "life/rules_page.h"
#include "life/runtime_random.h"
#include "life/settings_page.h"
#include "patterns/pattern_folder.h"
#include "patterns/pattern_sequence.h"
#include "rules/rule_library.h"
#include "saver/effect.h"

class LifeEffect final : public Effect {
public:
    LifeEffect();
    ~LifeEffect() override;

    // Its settings: the defaults until loaded, edited by its page.
    LifeSettings& settings() { return settings_; }
    const LifeSettings& settings() const { return settings_; }
    // Loads its settings (defaults first) from the saver's settings key, or stores
    // them: indices 100 to 119 of group 0.
    void exchangeSettings(bool write, HKEY key);
    // Its pages in the settings dialog: the look of the cells, then their rules.
    EffectPages pages() { return {&settingsPage_, &rulesPage_}; }

    bool start(HWND window, HDC dc, RunMode mode, const SaverSettings& settings) override;
    bool attachWindow(HWND window, HDC dc) override;
    bool drawFrame(HWND window, HDC dc) override;
    void invalidate() override { invalidated_ = true; }
    double secondsUntilChange() override;
    void setFrameInterval(float seconds) override;
    // In the Windowed mode the one colony follows the window's size; in the
    // FullScreen mode the monitors have changed and the colonies are laid out again.
    void resize(HWND window) override;
    void stop() override;

    // Draws the colonies as they are now, with the overlays, and shows the frame.
    void paint(HWND window);
    bool invalidated() const { return invalidated_; }

    // What tests look at.
    Colonies& colonies() { return colonies_; }
    const CellRenderer& renderer() const { return renderer_; }
    Overlays& overlays() { return overlays_; }

private:
    // Lays the colonies out for the window's monitors, seeded anew or, with
    // keepUnchanged, kept where a monitor's colony would be as it is.
    bool layOutColonies(HWND window, bool keepUnchanged);
    // Gives back the rendering context and what lives in it.
    void releaseRendering();
    // Draws the colonies from the cells of their last generation, with the
    // overlays, and shows the frame.
    void show(HWND window);
    // The rule, the fifth rule and the patterns, from the settings, for the
    // colonies to come.
    void prepareRules();

    LifeSettings settings_;
    RunMode mode_ = Windowed;
    RuntimeRandom random_;
    // Before the colonies and the patterns, whose rules refer to its rule files.
    SystemRuleFiles ruleFiles_;
    RuleLibrary rules_{ruleFiles_};
    Colonies colonies_;
    CellRenderer renderer_;
    Overlays overlays_;
    PatternSequence patterns_;
    LifeSettingsPage settingsPage_{settings_};
    LifeRulesPage rulesPage_{settings_};
    bool invalidated_ = true;   // the picture shown is not this effect's
    bool cellsChanged_ = true;  // the colonies have not been drawn since they changed
};
