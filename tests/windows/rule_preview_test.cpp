// The rules page's live preview in the real settings dialog: it runs while the
// page shows, starts afresh when a choice changes, and is still while another
// page shows.

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <string>

#include "common/resource_ids.h"
#include "life/rule_list.h"
#include "life/rules_page.h"
#include "patterns/pattern_gallery.h"
#include "rules/named_rules.h"
#include "rules/rule_notation.h"
#include "screenshot.h"
#include "settings_dialog_run.h"
#include "settings_key.h"

namespace {

class RulePreviewTest : public ::testing::Test {
protected:
    FreshSettingsKey key;
    SettingsDialogRun run;

    const RulePreviewWindow& preview() {
        return static_cast<LifeRulesPage*>(run.saver.effect.pages()[rulesPage])->preview();
    }
    std::string previewRule() { return ruleText(preview().preview().colony().rule()).text; }

    // Handles the messages for that long; the timer messages that come to the
    // preview are counted.
    int pumpCountingSteps(DWORD milliseconds) {
        int steps = 0;
        const DWORD start = GetTickCount();
        do {
            MSG message;
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
                if (message.message == WM_TIMER && message.hwnd == preview().window()) ++steps;
                TranslateMessage(&message);
                DispatchMessageA(&message);
            }
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        } while (GetTickCount() - start < milliseconds);
        return steps;
    }
    // On the Rules tab, with the dialog at the screen's top left for the pictures.
    void runGalleryPattern(const char* name) {
        SetWindowPos(run.dialog(), HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE);
        run.clickTab(rulesPage);
        run.click(rulesPage, IDC_SEED_GALLERY);
        run.chooseEntry(rulesPage, IDC_GALLERY_PATTERN, galleryPatternIndex(name) + 1);
    }
    // The preview, and the dialog, each drawn anew.
    void capture(Screenshot& shown, Screenshot& page) {
        RedrawWindow(run.dialog(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        GdiFlush();
        shown = captureClient(preview().window());
        page = captureWindow(run.dialog());
    }
};

RECT areaIn(HWND window, HWND ancestor) {
    RECT area = {};
    GetWindowRect(window, &area);
    MapWindowPoints(nullptr, ancestor, reinterpret_cast<POINT*>(&area), 2);
    return area;
}

// Pixels that differ between two shots of one window, inside the area and outside it.
struct Differences {
    size_t inside = 0;
    size_t outside = 0;
};
Differences differences(const Screenshot& before, const Screenshot& after, const RECT& area) {
    Differences found;
    for (int y = 0; y < before.height; ++y)
        for (int x = 0; x < before.width; ++x) {
            const size_t index = size_t(y) * size_t(before.width) + size_t(x);
            if (before.pixels[index] == after.pixels[index]) continue;
            const bool in = x >= area.left && x < area.right && y >= area.top && y < area.bottom;
            ++(in ? found.inside : found.outside);
        }
    return found;
}

TEST_F(RulePreviewTest, ThePageChangesOnlyInsideThePreviewAsItRuns) {
    Screenshot before, after;
    RECT area = {};
    int steps = 0;
    // A cursor left over the page by an earlier test would raise a tooltip into the pictures.
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    run.run([&] {
        run.clickTab(rulesPage);
        HWND page = run.page(rulesPage);
        ASSERT_NE(preview().window(), nullptr);
        EXPECT_EQ(GetDlgCtrlID(preview().window()), IDC_RULE_PREVIEW);
        area = areaIn(preview().window(), page);
        pumpCountingSteps(300);
        before = captureClient(page);
        steps = pumpCountingSteps(1000);
        after = captureClient(page);
    });
    ASSERT_FALSE(before.empty());
    ASSERT_EQ(before.pixels.size(), after.pixels.size());
    // About ten generations a second; a loaded machine may give fewer.
    EXPECT_GE(steps, 5);
    EXPECT_LE(steps, 11);
    const Differences found = differences(before, after, area);
    EXPECT_GT(found.inside, 100u) << "the colony moved";
    EXPECT_EQ(found.outside, 0u) << "nothing else on the page changed";
}

TEST_F(RulePreviewTest, AChangedChoiceStartsItAfreshWithThatChoice) {
    const RuleList rules;
    const int32_t highLife = 1;
    ASSERT_STREQ(namedRules[highLife].name, "HighLife");
    run.run([&] {
        run.clickTab(rulesPage);
        pumpCountingSteps(500);
        EXPECT_GE(preview().preview().generation(), 2);
        EXPECT_EQ(previewRule(), "B3/S23");

        run.chooseEntry(rulesPage, IDC_RULE, rules.entryOf(highLife));
        EXPECT_EQ(preview().preview().generation(), 0) << "started afresh";
        EXPECT_EQ(previewRule(), "B36/S23");
        pumpCountingSteps(500);
        EXPECT_GE(preview().preview().generation(), 2);
        EXPECT_EQ(previewRule(), "B36/S23");

        // A gallery pattern runs by its own rule; the list names it with that rule.
        run.click(rulesPage, IDC_SEED_GALLERY);
        const int32_t brainShip = galleryPatternIndex("Brian's Brain ship");
        ASSERT_EQ(run.entries(rulesPage, IDC_GALLERY_PATTERN)[size_t(brainShip) + 1],
                  "Brian's Brain ship (Brian's Brain)");
        pumpCountingSteps(300);
        run.chooseEntry(rulesPage, IDC_GALLERY_PATTERN, brainShip + 1);
        EXPECT_STREQ(run.effectSettings().galleryPattern, "Brian's Brain ship");
        EXPECT_EQ(preview().preview().generation(), 0);
        EXPECT_EQ(previewRule(), "/2/3");
    });
}

// Patterns burst only with bursting on and the box under it checked, which is
// greyed while bursting is off; either box starts the preview afresh.
TEST_F(RulePreviewTest, PatternsBurstTooOnlyWhileBurstingIsOn) {
    run.run([&] {
        run.clickTab(rulesPage);
        run.click(rulesPage, IDC_SEED_GALLERY);
        run.chooseEntry(rulesPage, IDC_GALLERY_PATTERN, galleryPatternIndex("Acorn") + 1);
        HWND patternsBurst = run.control(rulesPage, IDC_PATTERNS_BURST);
        EXPECT_TRUE(IsWindowEnabled(patternsBurst));
        EXPECT_FALSE(run.checked(rulesPage, IDC_PATTERNS_BURST));
        EXPECT_FALSE(preview().preview().colony().bursting()) << "a pattern runs by its rule alone";

        pumpCountingSteps(300);
        run.click(rulesPage, IDC_PATTERNS_BURST);
        EXPECT_EQ(run.effectSettings().patternsBurst, 1);
        EXPECT_EQ(preview().preview().generation(), 0) << "started afresh";
        EXPECT_TRUE(preview().preview().colony().bursting());

        run.click(rulesPage, IDC_BURSTING);
        EXPECT_FALSE(IsWindowEnabled(patternsBurst));
        EXPECT_TRUE(run.checked(rulesPage, IDC_PATTERNS_BURST)) << "kept for when bursting is on again";
        EXPECT_FALSE(preview().preview().colony().bursting());
        run.click(rulesPage, IDC_BURSTING);
        EXPECT_TRUE(IsWindowEnabled(patternsBurst));
        EXPECT_TRUE(preview().preview().colony().bursting());
    });
}

TEST_F(RulePreviewTest, HiddenItGetsNoTimerMessagesAndStopsWithTheDialog) {
    int stepsShown = 0, stepsHidden = 0, stepsBack = 0;
    int32_t generationHidden = -1, generationLater = -1;
    run.run([&] {
        run.clickTab(rulesPage);
        stepsShown = pumpCountingSteps(500);
        run.clickTab(effectPage);
        generationHidden = preview().preview().generation();
        stepsHidden = pumpCountingSteps(1000);
        generationLater = preview().preview().generation();
        EXPECT_FALSE(preview().running());
        run.clickTab(rulesPage);
        stepsBack = pumpCountingSteps(500);
    });
    EXPECT_GT(stepsShown, 0);
    EXPECT_EQ(stepsHidden, 0);
    EXPECT_EQ(generationLater, generationHidden);
    EXPECT_GT(stepsBack, 0) << "shown again, it runs again";
    EXPECT_EQ(preview().window(), nullptr) << "gone with the dialog";
    EXPECT_FALSE(preview().running());
}

// The page with Acorn running in its preview, saved for a person to look at
// (and for the README); at another DPI than 96, the DPI ends the name.
TEST_F(RulePreviewTest, ThePageCanBeSeenWithAPatternRunning) {
    CreateDirectoryA("screenshots", nullptr);
    const int dpi = systemDpi();
    const std::string suffix = dpi == 96 ? ".bmp" : "-" + std::to_string(dpi) + "dpi.bmp";
    Screenshot page, shown;
    run.run([&] {
        runGalleryPattern("Acorn");
        pumpCountingSteps(4000);
        capture(shown, page);
    });
    ASSERT_FALSE(shown.empty());
    EXPECT_GT(shown.drawnPixels(), 100u) << "cells on the black background";
    EXPECT_TRUE(page.saveBmp("screenshots\\settings-2-rules-preview" + suffix));
}

// A label's warm light, as the saver's: no colour of the ramp from yellow
// through red to blue.
size_t labelPixels(const Screenshot& shot) {
    size_t count = 0;
    for (uint32_t pixel : shot.pixels) {
        const int red = int(pixel >> 16), green = int(pixel >> 8 & 0xFF), blue = int(pixel & 0xFF);
        count += red >= 160 && blue >= 80 && red - blue >= 30 && green >= blue;
    }
    return count;
}

// Checked, the box has the preview name its glider once the glider has held
// long enough; unchecked, the preview names nothing. The page is saved for a
// person to look at.
TEST_F(RulePreviewTest, ThePreviewNamesWhatAppearsWhileTheBoxIsChecked) {
    FreshSettingsKey::setDword("000_103", 0);  // the configured yellow, red and blue
    CreateDirectoryA("screenshots", nullptr);
    Screenshot unnamed, named, page;
    run.run([&] {
        runGalleryPattern("Glider");
        // The first separation comes 32 generations in, then the label fades in for a second and a half.
        pumpCountingSteps(7000);
        unnamed = captureClient(preview().window());
        run.click(rulesPage, IDC_NAME_OBJECTS);
        pumpCountingSteps(7000);
        capture(named, page);
    });
    ASSERT_FALSE(named.empty());
    EXPECT_GT(unnamed.drawnPixels(), 10u) << "the glider";
    EXPECT_EQ(labelPixels(unnamed), 0u);
    EXPECT_GT(labelPixels(named), 20u) << "its label";
    EXPECT_TRUE(page.saveBmp("screenshots\\settings-2-rules-labels.bmp"));
}

}  // namespace
