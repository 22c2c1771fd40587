#pragma once
// The effect's rules page of the settings dialog (resource 113), captioned
// "Rules": the rule that cells live by, named (grouped by family) or written in
// any family's notation, the
// fifth rule, and what each colony starts with: a soup, the gallery's patterns
// or the pattern files of a folder, and how long each pattern in turn is shown.

#include <windows.h>

#include "common/resource_ids.h"
#include "config/settings_dialog.h"
#include "life/life_settings.h"
#include "life/rule_list.h"

class LifeRulesPage : public EffectPage {
public:
    explicit LifeRulesPage(LifeSettings& settings) : settings_(settings) {}

    int templateId() const override { return IDD_RULES_PAGE; }
    const char* caption() const override { return "Rules"; }
    void fill(HWND page) override;
    INT_PTR handleMessage(const DialogMessage& message) override;

private:
    void handleCommand(HWND page, int controlId, int notification);
    void fillRuleList(HWND page);
    void chooseRuleEntry(HWND page);
    void showRule(HWND page, bool custom);
    void readRuleText(HWND page);
    void showSeeding(HWND page);
    void chooseFolder(HWND page);
    void showFolder(HWND page);
    void fillMinutesList(HWND page);

    LifeSettings& settings_;
    const RuleList ruleList_;
    int32_t ruleEntry_ = 0;  // the entry of the rule chosen
    bool filling_ = false;   // the page sets its own controls: their notifications are not the user's
};
