#pragma once
// The effect's rules page of the settings dialog (resource 113), captioned
// "Rules": the rule that cells live by, named (grouped by family), written in
// any family's notation or a rule file's name, the folder of the user's rule files, the
// fifth rule, and what each colony starts with: a soup, the gallery's patterns
// or the pattern files of a folder, and how long each pattern in turn is
// shown; and a live preview of what those choices run.

#include <windows.h>

#include "common/resource_ids.h"
#include "config/settings_dialog.h"
#include "life/life_settings.h"
#include "life/rule_list.h"
#include "life/rule_preview_window.h"
#include "patterns/pattern_folder.h"
#include "patterns/pattern_sequence.h"
#include "rules/named_rules.h"

class LifeRulesPage : public EffectPage, private RuleNames {
public:
    explicit LifeRulesPage(LifeSettings& settings) : settings_(settings) {}

    int templateId() const override { return IDD_RULES_PAGE; }
    const char* caption() const override { return "Rules"; }
    void fill(HWND page) override;
    INT_PTR handleMessage(const DialogMessage& message) override;

    // What tests look at.
    const RulePreviewWindow& preview() const { return preview_; }

private:
    void handleCommand(HWND page, int controlId, int notification);
    void fillRuleList(HWND page);
    void chooseRuleEntry(HWND page);
    void showRule(HWND page, bool custom);
    void readRuleText(HWND page);
    void showStart(HWND page);
    void showSeeding(HWND page);
    bool chooseFolder(HWND page, const char* title, const char* filter, char (&folder)[260], int fieldId);
    // A rule file's name in the rule box: built in, else in the rule files' folder.
    RuleParse ruleNamed(TextSpan name) override;
    void showFolder(HWND page, const FolderRead& read);
    void fillMinutesList(HWND page);
    void restartPreview();

    LifeSettings& settings_;
    const RuleList ruleList_;
    // Before the preview and its patterns, whose rules refer to its rule files.
    SystemRuleFiles ruleFiles_;
    RuleLibrary rules_{ruleFiles_};
    RulePreviewWindow preview_;
    PatternSequence previewPatterns_;  // what the preview starts from, but for soups
    int32_t ruleEntry_ = 0;            // the entry of the rule chosen
    bool filling_ = false;             // the page sets its own controls: their notifications are not the user's
};
