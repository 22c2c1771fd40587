#include "life/rules_page.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/scoped_handles.h"
#include "config/dialog_tools.h"
#include "life/seeding_patterns.h"
#include "patterns/pattern_gallery.h"
#include "rules/builtin_rules.h"
#include "rules/named_rules.h"
#include "rules/rule_notation.h"

namespace {

constexpr int everyPatternEntry = 0;  // before the gallery's patterns

const char patternFileFilter[] =
    "Pattern files (*.rle, *.mcl, *.mc, *.lif, *.life, *.cells, *.gz, *.zip)\0"
    "*.rle;*.mcl;*.mc;*.lif;*.life;*.cells;*.gz;*.zip\0"
    "All Files(*.*)\0"
    "*.*\0";  // the literal's own terminator is the closing second NUL
const char ruleFileFilter[] = "Rule files (*.rule)\0*.rule\0All Files(*.*)\0*.*\0";

void addEntry(HWND page, int controlId, const char* text) {
    SendDlgItemMessageA(page, controlId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

int selection(HWND page, int controlId) { return int(SendDlgItemMessageA(page, controlId, CB_GETCURSEL, 0, 0)); }

void enable(HWND page, int controlId, bool on) { EnableWindow(GetDlgItem(page, controlId), on); }

// A drop-down list as wide as its widest entry, which may be wider than the box.
void fitDroppedWidth(HWND list) {
    WindowDc dc(list);
    const HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageA(list, WM_GETFONT, 0, 0));
    SelectedObject selected(dc.get(), font != nullptr ? font : GetStockObject(DEFAULT_GUI_FONT));
    int widest = 0;
    const int count = int(SendMessageA(list, CB_GETCOUNT, 0, 0));
    for (int entry = 0; entry < count; ++entry) {
        char text[256] = "";
        if (SendMessageA(list, CB_GETLBTEXTLEN, WPARAM(entry), 0) >= LRESULT(sizeof text)) continue;
        SendMessageA(list, CB_GETLBTEXT, WPARAM(entry), reinterpret_cast<LPARAM>(text));
        SIZE size = {};
        GetTextExtentPoint32A(dc.get(), text, int(std::strlen(text)), &size);
        if (size.cx > widest) widest = size.cx;
    }
    // The list's borders, the margins of its entries and its scroll bar.
    const int frame =
        4 * GetSystemMetrics(SM_CXEDGE) + 2 * GetSystemMetrics(SM_CXBORDER) + GetSystemMetrics(SM_CXVSCROLL);
    SendMessageA(list, CB_SETDROPPEDWIDTH, WPARAM(widest + frame), 0);
}

// Copies text into a setting's buffer, cut to fit.
template <size_t size>
void store(char (&setting)[size], const char* text) {
    std::snprintf(setting, size, "%s", text);
}

void attachTips(HWND page) {
    const TooltipText tips[] = {
        {IDC_RULE,
         "The rule that decides when a dead cell is born and when a living one survives, by its living "
         "neighbors, and how many generations a cell of a Generations rule takes to die. The rules are grouped "
         "by family."},
        {IDC_RULE_TEXT,
         "The rule's notation: B and the neighbor counts at which a cell is born, S and those at which it "
         "survives, such as B3/S23; /C and the number of states for a Generations rule, H for the hexagonal "
         "and V for the von Neumann neighborhood, letters for non-totalistic rules, a MAP rule, or the name of a "
         "rule file, built in or in the rule files' folder. Choose Custom to write your own."},
        {IDC_RULE_FOLDER,
         "The folder of your rule files (NAME.rule): for a rule file's name written above, and for patterns whose "
         "rule file is not beside them. Click Browse to choose it."},
        {IDC_BROWSE_RULE_FOLDER, "Choose any rule file in the folder whose rule files are to be used."},
        {IDC_RULE_FOR_PATTERNS,
         "If checked, patterns that name a rule of their own run by the rule chosen here instead."},
        {IDC_BURSTING,
         "If checked, a cell older than 60 generations dies and forms one child for each of its neighbors, so "
         "the colony keeps changing."},
        {IDC_PATTERNS_BURST,
         "If checked, colonies that start from a pattern burst too; otherwise a pattern runs by its rule alone, as "
         "it was made to. Soups always burst while bursting is on."},
        {IDC_SEED_SOUP, "Each colony starts, and starts again, with cells scattered at random."},
        {IDC_SEED_GALLERY, "Each colony starts with a pattern from the gallery; each new start takes the next one."},
        {IDC_SEED_FOLDER,
         "Each colony starts with a pattern from the files of a folder (.rle, .mcl, .mc, .lif, .life and .cells, "
         "those gzipped, and .zip archives of them); each new start takes the next one."},
        {IDC_GALLERY_PATTERN, "One pattern of the gallery, or each of them in turn."},
        {IDC_PATTERN_FOLDER, "The folder whose pattern files start the colonies. Click Browse to choose it."},
        {IDC_BROWSE_FOLDER, "Choose any pattern file in the folder whose patterns are to be used."},
        {IDC_MINUTES_PER_PATTERN,
         "With patterns taken in turn, how long each one runs before the next is sown. A colony that dies out "
         "or stops changing starts afresh sooner."},
        {IDC_RULE_PREVIEW,
         "The rule and start chosen here, running in the colors and look chosen on the Settings tab. A pattern "
         "from a folder is its first one that can be used."},
        {IDC_SHOW_PATTERN_NAMES,
         "If checked, a colony that starts from a pattern shows the pattern's name, rule and first comment at "
         "the bottom left of its screen for a few seconds; a file that cannot be used says why."},
        {IDC_NAME_OBJECTS,
         "If checked, a small label names each object that has settled or moves steadily, such as a block, a "
         "blinker or a glider, beside it; not in the preview in the Screen Saver Settings."},
    };
    attachTooltips(page, tips);
}

// What a rule file's name found.
void describeRuleFile(const LifeRule& rule, const char* folder, char (&message)[200]) {
    const RuleText name = ruleText(rule);
    if (builtinRule({name.text, std::strlen(name.text)}) != nullptr)
        std::snprintf(message, sizeof message, "%s: a built-in rule file of %d states.", name.text, int(rule.states));
    else
        std::snprintf(message, sizeof message, "%s: a rule file of %d states, from %s.", name.text, int(rule.states),
                      folder);
}

// The folder that holds the file.
void folderOf(const char* path, char (&folder)[260]) {
    store(folder, path);
    char* backslash = std::strrchr(folder, '\\');
    if (backslash != nullptr) *backslash = '\0';
}

}  // namespace

void LifeRulesPage::fill(HWND page) {
    filling_ = true;
    preview_.create(page, IDC_RULE_PREVIEW);
    preview_.findRulesBy(this);
    attachTips(page);
    fillRuleList(page);
    addEntry(page, IDC_GALLERY_PATTERN, "Each pattern in turn");
    for (int32_t index = 0; index < galleryPatternCount; ++index)
        addEntry(page, IDC_GALLERY_PATTERN, galleryPatternLabel(index).text);
    fitDroppedWidth(GetDlgItem(page, IDC_GALLERY_PATTERN));
    const RuleParse stored = parseRule(settings_.rule, std::strlen(settings_.rule), *this);
    const LifeRule rule = stored.ok ? stored.rule : conwayRule;
    const int32_t named = namedRuleIndex(rule);
    ruleEntry_ = ruleList_.entryOf(named >= 0 ? named : namedRuleCount);
    SendDlgItemMessageA(page, IDC_RULE, CB_SETCURSEL, WPARAM(ruleEntry_), 0);
    store(settings_.rule, ruleText(rule).text);
    showRule(page, named < 0);
    if (!stored.ok) {
        char message[sizeof stored.message + 32];
        std::snprintf(message, sizeof message, "%s Life's rule is used.", stored.message);
        SetDlgItemTextA(page, IDC_RULE_MESSAGE, message);
    }
    setCheck(page, IDC_RULE_FOR_PATTERNS, settings_.ruleForPatterns);
    setCheck(page, IDC_BURSTING, settings_.bursting);
    setCheck(page, IDC_PATTERNS_BURST, settings_.patternsBurst);
    enable(page, IDC_PATTERNS_BURST, settings_.bursting != 0);
    setCheck(page, IDC_SHOW_PATTERN_NAMES, settings_.showPatternNames);
    setCheck(page, IDC_NAME_OBJECTS, settings_.nameObjects);
    const int32_t pattern = galleryPatternIndex(settings_.galleryPattern);
    SendDlgItemMessageA(page, IDC_GALLERY_PATTERN, CB_SETCURSEL, WPARAM(pattern >= 0 ? pattern + 1 : everyPatternEntry),
                        0);
    SetDlgItemTextA(page, IDC_PATTERN_FOLDER, settings_.patternFolder);
    SetDlgItemTextA(page, IDC_RULE_FOLDER, settings_.ruleFolder);
    fillMinutesList(page);
    showStart(page);
    preview_.show(IsWindowVisible(page) != FALSE);
    filling_ = false;
}

INT_PTR LifeRulesPage::handleMessage(const DialogMessage& message) {
    if (message.window != message.page || message.page == nullptr) return 0;
    switch (message.message) {
        case WM_COMMAND:
            if (!filling_) handleCommand(message.page, LOWORD(message.wParam), HIWORD(message.wParam));
            break;
        case WM_SHOWWINDOW:
            // The Settings tab may have changed the colours or the look meanwhile.
            if (message.wParam) restartPreview();
            preview_.show(message.wParam != 0);
            break;
        case WM_DESTROY:
            preview_.destroy();
            break;
    }
    return 0;
}

void LifeRulesPage::handleCommand(HWND page, int controlId, int notification) {
    switch (controlId) {
        case IDC_RULE:
            if (notification == CBN_SELCHANGE) chooseRuleEntry(page);
            return;
        case IDC_RULE_TEXT:
            if (notification == EN_CHANGE) readRuleText(page);
            return;
        case IDC_RULE_FOR_PATTERNS:
            settings_.ruleForPatterns = readCheck(page, IDC_RULE_FOR_PATTERNS);
            restartPreview();
            return;
        case IDC_BURSTING:
            settings_.bursting = readCheck(page, IDC_BURSTING);
            enable(page, IDC_PATTERNS_BURST, settings_.bursting != 0);
            restartPreview();
            return;
        case IDC_PATTERNS_BURST:
            settings_.patternsBurst = readCheck(page, IDC_PATTERNS_BURST);
            restartPreview();
            return;
        case IDC_SHOW_PATTERN_NAMES:
            settings_.showPatternNames = readCheck(page, IDC_SHOW_PATTERN_NAMES);
            return;
        case IDC_NAME_OBJECTS:
            settings_.nameObjects = readCheck(page, IDC_NAME_OBJECTS);
            restartPreview();
            return;
        case IDC_SEED_SOUP:
        case IDC_SEED_GALLERY:
        case IDC_SEED_FOLDER:
            settings_.seeding = controlId == IDC_SEED_GALLERY  ? gallerySeeding
                                : controlId == IDC_SEED_FOLDER ? folderSeeding
                                                               : soupSeeding;
            showStart(page);
            return;
        case IDC_GALLERY_PATTERN: {
            if (notification != CBN_SELCHANGE) return;
            const int entry = selection(page, IDC_GALLERY_PATTERN);
            store(settings_.galleryPattern, entry > everyPatternEntry ? galleryPatterns[entry - 1].name : "");
            showStart(page);
            return;
        }
        case IDC_BROWSE_FOLDER:
            if (chooseFolder(page, "Choose a Pattern File in the Folder to Use", patternFileFilter,
                             settings_.patternFolder, IDC_PATTERN_FOLDER))
                showStart(page);
            return;
        case IDC_BROWSE_RULE_FOLDER:
            if (!chooseFolder(page, "Choose a Rule File in the Folder to Use", ruleFileFilter, settings_.ruleFolder,
                              IDC_RULE_FOLDER))
                return;
            readRuleText(page);  // a name not found before may be found there
            showStart(page);
            return;
        case IDC_MINUTES_PER_PATTERN:
            if (notification == CBN_SELCHANGE)
                settings_.minutesPerPattern = fewestMinutesPerPattern + selection(page, IDC_MINUTES_PER_PATTERN);
            return;
    }
}

// An entry a minute; a damaged setting shows as the nearest that there is.
void LifeRulesPage::fillMinutesList(HWND page) {
    for (int32_t minutes = fewestMinutesPerPattern; minutes <= mostMinutesPerPattern; ++minutes) {
        char text[16];
        std::snprintf(text, sizeof text, minutes == 1 ? "%d minute" : "%d minutes", int(minutes));
        addEntry(page, IDC_MINUTES_PER_PATTERN, text);
    }
    const int32_t minutes = std::clamp(settings_.minutesPerPattern, fewestMinutesPerPattern, mostMinutesPerPattern);
    SendDlgItemMessageA(page, IDC_MINUTES_PER_PATTERN, CB_SETCURSEL, WPARAM(minutes - fewestMinutesPerPattern), 0);
}

void LifeRulesPage::fillRuleList(HWND page) {
    for (int32_t entry = 0; entry < ruleList_.size(); ++entry) addEntry(page, IDC_RULE, ruleList_[entry].text);
    fitDroppedWidth(GetDlgItem(page, IDC_RULE));
}

// A heading in the list is passed over to the next rule the way the user went.
void LifeRulesPage::chooseRuleEntry(HWND page) {
    const int32_t entry = ruleList_.ruleEntryFor(selection(page, IDC_RULE), ruleEntry_);
    if (entry != selection(page, IDC_RULE)) SendDlgItemMessageA(page, IDC_RULE, CB_SETCURSEL, WPARAM(entry), 0);
    ruleEntry_ = entry;
    const int32_t named = ruleList_[entry].namedRule;
    if (named < namedRuleCount) store(settings_.rule, ruleText(namedRules[named].rule).text);
    showRule(page, named == namedRuleCount);
    restartPreview();
}

// The rule's text in its field, which only Custom lets the user write in.
void LifeRulesPage::showRule(HWND page, bool custom) {
    filling_ = true;
    SetDlgItemTextA(page, IDC_RULE_TEXT, settings_.rule);
    filling_ = false;
    SendDlgItemMessageA(page, IDC_RULE_TEXT, EM_SETREADONLY, custom ? FALSE : TRUE, 0);
    SetDlgItemTextA(page, IDC_RULE_MESSAGE, "");
}

// A rule the user writes is kept once it reads; until then the field says what
// is wrong with it and the last rule that read stays.
void LifeRulesPage::readRuleText(HWND page) {
    char text[sizeof(RuleText) * 2] = {};  // room for a long rule with spaces in it
    GetDlgItemTextA(page, IDC_RULE_TEXT, text, sizeof text);
    const RuleParse parsed = parseRule(text, std::strlen(text), *this);
    if (parsed.ok) store(settings_.rule, ruleText(parsed.rule).text);
    char found[200] = "";
    if (parsed.ok && parsed.rule.notation == RuleNotation::file)
        describeRuleFile(parsed.rule, settings_.ruleFolder, found);
    SetDlgItemTextA(page, IDC_RULE_MESSAGE, parsed.ok ? found : parsed.message);
    if (parsed.ok) restartPreview();
}

// The seeding chosen, and the preview started afresh from it.
void LifeRulesPage::showStart(HWND page) {
    showSeeding(page);
    previewPatterns_.findRulesIn(&rules_, settings_.ruleFolder);
    const FolderRead read = gatherSeedingPatterns(settings_, previewPatterns_);
    if (settings_.seeding == folderSeeding) showFolder(page, read);
    restartPreview();
}

void LifeRulesPage::showSeeding(HWND page) {
    const int32_t seeding = settings_.seeding;
    const int chosen = seeding == gallerySeeding  ? IDC_SEED_GALLERY
                       : seeding == folderSeeding ? IDC_SEED_FOLDER
                                                  : IDC_SEED_SOUP;
    CheckRadioButton(page, IDC_SEED_SOUP, IDC_SEED_FOLDER, chosen);
    enable(page, IDC_GALLERY_PATTERN, seeding == gallerySeeding);
    enable(page, IDC_PATTERN_FOLDER, seeding == folderSeeding);
    enable(page, IDC_BROWSE_FOLDER, seeding == folderSeeding);
    // Only patterns in turn move on; a soup or a single pattern runs on.
    const bool inTurn = seeding == folderSeeding || (seeding == gallerySeeding && settings_.galleryPattern[0] == '\0');
    enable(page, IDC_MINUTES_PER_PATTERN, inTurn);
    if (seeding != folderSeeding) SetDlgItemTextA(page, IDC_FOLDER_MESSAGE, "");
}

// The folder of a file the user picks, into the setting and its field; a
// cancelled or failed dialog leaves the folder as it was, and gives false.
bool LifeRulesPage::chooseFolder(HWND page, const char* title, const char* filter, char (&folder)[260], int fieldId) {
    char path[MAX_PATH] = {};
    if (!chooseFile(page, title, filter, folder[0] != '\0' ? folder : nullptr, path)) return false;
    folderOf(path, folder);
    SetDlgItemTextA(page, fieldId, folder);
    return true;
}

RuleParse LifeRulesPage::ruleNamed(TextSpan name) { return rules_.find(name, userRuleFolders(settings_.ruleFolder)); }

// What the folder gives, so that a broken or unreadable file is seen now rather
// than missed at run time, where a soup takes its place.
void LifeRulesPage::showFolder(HWND page, const FolderRead& read) {
    if (settings_.patternFolder[0] == '\0') {
        SetDlgItemTextA(page, IDC_FOLDER_MESSAGE, "Choose a folder of pattern files.");
        return;
    }
    SetDlgItemTextA(
        page, IDC_FOLDER_MESSAGE,
        read.summary.empty() ? "The folder cannot be read; colonies start with soups." : read.summary.text());
}

void LifeRulesPage::restartPreview() {
    preview_.restart(settings_, settings_.seeding == soupSeeding ? nullptr : &previewPatterns_);
}
