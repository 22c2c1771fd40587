#include "life/life_effect.h"

#include <algorithm>
#include <cstdlib>

#include "common/monitors.h"
#include "common/system_calls.h"
#include "common/window_dpi.h"
#include "config/settings_store.h"
#include "life/seeding_patterns.h"
#include "rules/rule_choice.h"

namespace {

// The window's client area in virtual-screen pixels.
PixelRect clientOnScreen(HWND window) {
    RECT client = {};
    GetClientRect(window, &client);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    return {origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
}

}  // namespace

LifeEffect::LifeEffect() : colonies_(clockCalls, random_) {}

LifeEffect::~LifeEffect() { releaseRendering(); }

void LifeEffect::exchangeSettings(bool write, HKEY key) {
    if (!write) settings_ = LifeSettings();
    // The effect's values start at 100, above the host's; the rules came later.
    const IndexedValue values[] = {
        {100, integerRef(settings_.youngColour)},
        {101, integerRef(settings_.midColour)},
        {102, integerRef(settings_.oldColour)},
        {103, integerRef(settings_.randomColours)},
        {104, integerRef(settings_.effectSize)},
        {105, integerRef(settings_.animationSpeed)},
        {106, integerRef(settings_.drawOutlined)},
        {107, integerRef(settings_.drawRounded)},
        {108, integerRef(settings_.backgroundColour)},
        {109, textRef(settings_.rule, sizeof settings_.rule)},
        {110, integerRef(settings_.ruleForPatterns)},
        {111, integerRef(settings_.bursting)},
        {112, integerRef(settings_.seeding)},
        {113, textRef(settings_.galleryPattern, sizeof settings_.galleryPattern)},
        {114, textRef(settings_.patternFolder, sizeof settings_.patternFolder)},
        {115, integerRef(settings_.minutesPerPattern)},
        {116, integerRef(settings_.showPatternNames)},
        {117, integerRef(settings_.patternsBurst)},
        {118, textRef(settings_.ruleFolder, sizeof settings_.ruleFolder)},
        {119, integerRef(settings_.nameObjects)},
    };
    SettingsStore::exchangeValues(write, key, 0, values);
}

void LifeEffect::prepareRules() {
    patterns_.findRulesIn(&rules_, settings_.ruleFolder);
    gatherSeedingPatterns(settings_, patterns_);
    // A folder whose files were all refused still sows, so that its soups can say why.
    const bool sowsPatterns = patterns_.size() > 0 || patterns_.hasRefusal();
    RuleSearch userRule(rules_, userRuleFolders(settings_.ruleFolder));
    const ColonyChoice choice = {{storedRuleOrConway(settings_.rule, userRule), settings_.ruleForPatterns != 0},
                                 settings_.bursting != 0,
                                 sowsPatterns ? &patterns_ : nullptr,
                                 settings_.patternsBurst != 0};
    // The preview miniature is too small for words.
    const bool captions = settings_.showPatternNames != 0 && mode_ != Preview;
    const bool labels = settings_.nameObjects != 0 && mode_ != Preview;
    // One pattern is shown for as long as it runs; patterns in turn move on.
    const int32_t minutes = std::clamp(settings_.minutesPerPattern, fewestMinutesPerPattern, mostMinutesPerPattern);
    colonies_.setRules({choice, patterns_.size() > 1 ? 60.0 * minutes : 0.0, captions, labels});
}

bool LifeEffect::start(HWND window, HDC dc, RunMode mode, const SaverSettings& settings) {
    random_.seed(GetTickCount());
    cellsChanged_ = true;
    mode_ = mode;
    overlays_.start(settings.showFrameRate != 0, settings.showDateTime != 0);
    prepareRules();
    return layOutColonies(window, false) && attachWindow(window, dc);
}

bool LifeEffect::layOutColonies(HWND window, bool keepUnchanged) {
    // Only the full-screen saver spreads over the monitors; the other modes
    // draw one colony over their own window.
    const MonitorList monitors = mode_ == FullScreen ? monitorCalls.listMonitors() : MonitorList();
    const ColonyLayoutList layouts =
        colonyLayouts(monitors, clientOnScreen(window), settings_.effectSize, mode_ == Preview);
    return colonies_.layOut(layouts, settings_, keepUnchanged);
}

bool LifeEffect::attachWindow(HWND window, HDC dc) {
    invalidated_ = true;
    releaseRendering();
    if (!renderer_.attach(window, dc, settings_)) return false;
    overlays_.loadFont();
    return true;
}

bool LifeEffect::drawFrame(HWND window, HDC) {
    if (colonies_.stepWhenDue(settings_)) cellsChanged_ = true;
    if (cellsChanged_ || invalidated_ || colonies_.viewsMoving() || overlays_.secondsUntilChange() <= 0 ||
        colonies_.secondsUntilCaptionChange() <= 0)
        show(window);
    return true;
}

double LifeEffect::secondsUntilChange() {
    if (invalidated_ || cellsChanged_ || colonies_.viewsMoving()) return 0.0;
    return std::min(
        {colonies_.secondsUntilStep(), overlays_.secondsUntilChange(), colonies_.secondsUntilCaptionChange()});
}

void LifeEffect::setFrameInterval(float seconds) { renderer_.setFrameInterval(seconds); }

void LifeEffect::paint(HWND window) {
    cellsChanged_ = true;
    show(window);
}

void LifeEffect::show(HWND window) {
    invalidated_ = false;
    if (!renderer_.attached()) return;
    colonies_.advanceViews();
    renderer_.drawColonies(window, colonies_, settings_, cellsChanged_);
    cellsChanged_ = false;
    // The primary is drawn last: the overlays go into its part of the window.
    overlays_.draw();
    RECT client = {};
    GetClientRect(window, &client);
    const int32_t dpi = windowDpi(window);
    overlays_.drawLabels(colonies_, client.right, client.bottom, dpi);
    overlays_.drawCaptions(colonies_, client.right, client.bottom, dpi);
    renderer_.present(window);
}

void LifeEffect::resize(HWND window) {
    cellsChanged_ = true;
    if (mode_ == FullScreen) {
        layOutColonies(window, true);
        return;
    }
    RECT client = {};
    GetClientRect(window, &client);
    colonies_.fitClientArea(client.right, client.bottom);
}

void LifeEffect::stop() {
    colonies_.releaseArrays();
    releaseRendering();
}

void LifeEffect::releaseRendering() {
    overlays_.releaseFontTexture(renderer_.isCurrent());
    renderer_.detach();
}
