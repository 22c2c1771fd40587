/*
 * Drives the real settings dialog and checks what it shows and which values it writes to the
 * registry. Most tests follow one path: put values in a fresh settings key, replace a system call
 * by a made-up one where its answer matters, open the dialog with SettingsDialogRun, act from
 * inside its message loop, close it, then read the key back. Replacements such as
 * replayDisplaySettings and answerFileDialog take their answers from globals in this file and log
 * requests there, so a test resets those globals before it opens the dialog. The last tests
 * exercise PageSet and the tooltip helper without the dialog, and save pictures of the tabs.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <map>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "common/resource_ids.h"
#include "common/scoped_handles.h"
#include "common/system_library.h"
#include "compressed_test_files.h"
#include "config/common_dialog_calls.h"
#include "config/config_calls.h"
#include "config/dialog_tools.h"
#include "config/display_mode_lists.h"
#include "config/screen_page.h"
#include "config/settings_dialog.h"
#include "life/rule_list.h"
#include "life/rules_page.h"
#include "message_box_recorder.h"
#include "replaced.h"
#include "rules/named_rules.h"
#include "rules/rule_notation.h"
#include "screenshot.h"
#include "settings_dialog_run.h"
#include "settings_key.h"
#include "sysinfo/system_report.h"
#include "system_info_box.h"
#include "test_files.h"
#include "test_window.h"
#include "vivarell_version.h"

namespace {

// Every value of the settings key: name -> type and data.
using KeySnapshot = std::map<std::string, std::pair<DWORD, std::string>>;

// Reads the key as raw types and bytes, so comparing two snapshots catches a value that was added,
// removed, retyped or changed, with no need to know which one to look at.
KeySnapshot snapshot() {
    KeySnapshot values;
    for (const std::string& name : FreshSettingsKey::valueNames()) {
        std::string data;
        DWORD type = 0;
        FreshSettingsKey::getRaw(name.c_str(), data, type);
        values[name] = {type, data};
    }
    return values;
}

// Builds the pair that snapshot() holds for a number. The explicit length of 4 matters: 50 is the
// bytes 32 00 00 00, and a string built without a length would stop at the first zero.
std::pair<DWORD, std::string> dword(DWORD value) {
    return {REG_DWORD, std::string(reinterpret_cast<const char*>(&value), 4)};
}

// Gives back 0xDEADBEEF when the value is missing or is not four bytes long, so an absent value
// cannot pass for a stored 0.
DWORD storedDword(const char* name) {
    std::string data;
    DWORD type = 0, value = 0xDEADBEEF;
    if (FreshSettingsKey::getRaw(name, data, type) && data.size() == 4) std::memcpy(&value, data.data(), 4);
    return value;
}

struct StoredDword {
    const char* name;
    DWORD value;
};

// Uses EXPECT, not ASSERT, so one wrong value does not hide the others; the value's name is added
// to the failure message.
void expectStoredDwords(std::initializer_list<StoredDword> values) {
    for (const StoredDword& stored : values) EXPECT_EQ(storedDword(stored.name), stored.value) << stored.name;
}

// Looks at the window's own WS_VISIBLE bit. IsWindowVisible would also ask whether the parents are
// visible, and a page's own state has to be testable under a parent that is not shown.
bool visible(HWND window) { return (GetWindowLongA(window, GWL_STYLE) & WS_VISIBLE) != 0; }

// The tab control copies the caption into the local buffer, which starts out empty, so a tab that
// cannot be read gives an empty caption.
std::string tabText(HWND tabs, int index) {
    char text[256] = "";
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(tabs, TCM_GETITEMA, WPARAM(index), reinterpret_cast<LPARAM>(&item));
    return text;
}

// Finds the tooltip through the control's GWLP_USERDATA slot, where the dialog keeps its handle,
// and asks it for the text. The tool is looked up by the pair of window and id, so hwnd and uId
// must be the control and its dialog id, just as the tool was registered.
std::string tooltipText(HWND control) {
    HWND tooltip = reinterpret_cast<HWND>(GetWindowLongPtrA(control, GWLP_USERDATA));
    // A control without a tooltip has no window handle in that slot; it yields an empty text,
    // which the callers treat as a failure.
    if (!IsWindow(tooltip)) return "";
    char text[1024] = "";
    TTTOOLINFOA tool = {};
    // This is the structure's size without its last reserved member, which older versions of the
    // common controls insist on.
    tool.cbSize = TTTOOLINFOA_V2_SIZE;
    tool.hwnd = control;
    tool.uId = UINT_PTR(GetDlgCtrlID(control));
    tool.lpszText = text;
    SendMessageA(tooltip, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
    return text;
}

// A display driver that the tests make up: its modes and the desktop's mode.
std::vector<DisplayModeRecord> replayedModes;
// These are globals because the replacement below is a plain function pointer, with no argument
// through which a test could hand it data.
DisplayModeRecord replayedDesktop;

// Stands in for EnumDisplaySettings. ENUM_CURRENT_SETTINGS asks for the desktop's mode, and
// another number is an index into replayedModes. With eleven modes the indices 0 to 10 succeed and
// 11 returns FALSE, which is how a caller learns that the list has ended.
BOOL WINAPI replayDisplaySettings(LPCSTR, DWORD number, DEVMODEA* record) {
    const DisplayModeRecord* mode = nullptr;
    if (number == ENUM_CURRENT_SETTINGS)
        mode = &replayedDesktop;
    else if (number < replayedModes.size())
        mode = &replayedModes[number];
    // The record is left untouched when there is no such mode.
    if (mode == nullptr) return FALSE;
    record->dmPelsWidth = DWORD(mode->width);
    record->dmPelsHeight = DWORD(mode->height);
    record->dmBitsPerPel = DWORD(mode->bits);
    record->dmDisplayFrequency = DWORD(mode->refresh);
    return TRUE;
}

// Google Test builds a new fixture for each test, so key_ is set up before the test's body runs
// and torn down after it. Values that one test stores are not meant to reach the next.
class SettingsDialogTest : public testing::Test {
protected:
    FreshSettingsKey key_;
};

// Walks through all five tabs and checks after each step that the tab control, the page set and
// the visible window agree on the same page.
TEST_F(SettingsDialogTest, OpensWithItsCaptionAndFourTabsOfWhichSettingsIsShown) {
    SettingsDialogRun run;
    INT_PTR result = run.run([&] {
        HWND dialog = run.dialog();
        EXPECT_EQ(run.text(dialog), "Vivarell Settings");
        EXPECT_NE(GetWindowLongA(dialog, GWL_EXSTYLE) & WS_EX_CONTEXTHELP, 0);
        EXPECT_NE(SendMessageA(dialog, WM_GETICON, ICON_BIG, 0), 0);
        EXPECT_NE(SendMessageA(dialog, WM_GETICON, ICON_SMALL, 0), 0);
        EXPECT_EQ(run.text(GetDlgItem(dialog, 1054)), "Version " VIVARELL_VERSION_TEXT);
        // Searching backwards from position 0 can match only at the very start, so a result of 0
        // means that the text begins with this prefix. The same idiom is used further down.
        EXPECT_EQ(run.text(run.control(aboutPage, 1054)).rfind("Vivarell " VIVARELL_VERSION_TEXT "\r\n", 0), 0u);

        HWND tabs = run.pages().tabControl;
        // An ASSERT in here leaves only this lambda, not the test: run() still goes on to close
        // the dialog and the lines after it are still executed.
        ASSERT_EQ(SendMessageA(tabs, TCM_GETITEMCOUNT, 0, 0), pageCount);
        const char* captions[] = {"Settings", "Rules", "Music", "Misc", "About"};
        for (int i = 0; i < pageCount; ++i) EXPECT_EQ(tabText(tabs, i), captions[i]);
        // The order jumps forwards and backwards and returns to tab 0, so a page that was hidden
        // earlier must also come back.
        for (int chosen : {0, 2, 1, 4, 3, 0}) {
            // The click is left out only when no page is current yet and tab 0 is wanted.
            if (chosen != 0 || run.pages().currentPage != -1) run.clickTab(chosen);
            EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), chosen);
            EXPECT_EQ(run.pages().currentPage, chosen);
            // Exactly one page may be visible. Checking the others too catches a page that was not
            // hidden when the tab changed.
            for (int i = 0; i < pageCount; ++i) EXPECT_EQ(visible(run.page(i)), i == chosen) << "tab " << chosen;
        }
    });
    // The dialog was closed by run()'s default button, IDCANCEL, whose value is 2. OK gives 1.
    EXPECT_EQ(result, 2);
}

// Opens the dialog over almost no stored values, presses OK without touching anything, and
// compares the whole key with the expected defaults: first the set of names, then each value's
// type and bytes.
TEST_F(SettingsDialogTest, AFreshKeyShowsTheDefaultsAndOkSavesThem) {
    // Stored before the opening so that the 0 expected below can come only from the save itself,
    // and not from the value having been carried through.
    FreshSettingsKey::setDword("000_016", 1);
    const std::string desktop = resolutionText(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)).text();
    // Depth and refresh rate depend on the machine that runs the test. They are read from the
    // entries the dialog shows and then expected in the key, instead of being fixed here.
    int32_t shownBits = -1, shownRefresh = -1;
    SettingsDialogRun run;
    INT_PTR result = run.run(
        [&] {
            for (int slider : {1098, 1102}) EXPECT_EQ(run.sliderPosition(effectPage, slider), 50);
            for (int label : {1099, 1103}) EXPECT_EQ(run.text(run.control(effectPage, label)), "50");
            EXPECT_TRUE(run.checked(effectPage, 1014));
            EXPECT_TRUE(run.checked(effectPage, 1013));
            EXPECT_FALSE(run.checked(effectPage, 1015));
            EXPECT_EQ(run.text(run.control(musicPage, 1060)), "");

            EXPECT_EQ(run.entries(screenPage, 1147),
                      (std::vector<std::string>{"10 fps", "20 fps", "30 fps", "60 fps", "100 fps", "Infinite"}));
            // The setting is the entry's index, not the rate: entry 3 is "60 fps", and 3 is what
            // 000_018 holds after OK.
            EXPECT_EQ(run.selection(screenPage, 1147), 3);
            EXPECT_TRUE(run.checked(screenPage, 1002));
            for (int box : {1003, 1004, 1006, 1007, 1070}) EXPECT_FALSE(run.checked(screenPage, box)) << box;
            EXPECT_FALSE(visible(run.control(screenPage, 1008)));
            std::vector<std::string> resolutions = run.entries(screenPage, 1022);
            int selected = run.selection(screenPage, 1022);
            // Without a selection the index is -1, which as a size_t would be far outside the
            // vector, so the check must stop the lambda before the next line.
            ASSERT_GE(selected, 0);
            EXPECT_EQ(resolutions[size_t(selected)], desktop);
            // The three mode lists can be used only while box 1070 is checked, and it is unchecked
            // by default.
            for (int list : {1022, 1023, 1024}) EXPECT_FALSE(IsWindowEnabled(run.control(screenPage, list))) << list;
            // at() throws when nothing is selected, since -1 turns into a huge index, where plain
            // indexing would read outside the vector.
            parseModeNumber(run.entries(screenPage, 1024).at(size_t(run.selection(screenPage, 1024))).c_str(),
                            shownBits);
            parseModeNumber(run.entries(screenPage, 1023).at(size_t(run.selection(screenPage, 1023))).c_str(),
                            shownRefresh);
        },
        IDOK);
    EXPECT_EQ(result, 1);

    KeySnapshot saved = snapshot();
    std::set<std::string> names;
    for (const auto& value : saved) names.insert(value.first);
    // The sets are compared whole, so an extra value fails the test just as a missing one does.
    // There is no 000_006 among them. A new setting has to be added here and to the checks below.
    EXPECT_EQ(names, (std::set<std::string>{"000_000", "000_001", "000_002", "000_003", "000_004", "000_005", "000_007",
                                            "000_008", "000_009", "000_010", "000_011", "000_012", "000_013", "000_014",
                                            "000_015", "000_016", "000_017", "000_018", "000_075", "000_076", "000_077",
                                            "000_100", "000_101", "000_102", "000_103", "000_104", "000_105", "000_106",
                                            "000_107", "000_108", "000_109", "000_110", "000_111", "000_112", "000_113",
                                            "000_114", "000_115", "000_116", "000_117", "000_118", "000_119"}));
    // The colours are COLORREFs, with red in the lowest byte: 0x0000FFFF is yellow, 0x000000FF is
    // red and 0x00FF0000 is blue.
    const std::map<std::string, DWORD> numbers = {
        {"000_000", 1},
        {"000_001", 0},
        {"000_002", 1},
        {"000_003", 1},
        {"000_004", 0},
        {"000_007", 0},
        {"000_008", DWORD(GetSystemMetrics(SM_CXSCREEN))},
        {"000_009", DWORD(GetSystemMetrics(SM_CYSCREEN))},
        {"000_010", DWORD(shownBits)},
        {"000_011", DWORD(shownRefresh)},
        {"000_012", 0},
        {"000_013", 0},
        {"000_014", 0},
        {"000_015", 0},
        {"000_016", 0},  // stored as 1, saved as 0
        {"000_018", 3},
        {"000_077", 1},
        {"000_100", 0x0000FFFF},
        {"000_101", 0x000000FF},
        {"000_102", 0x00FF0000},
        {"000_103", 1},
        {"000_104", 50},
        {"000_105", 50},
        {"000_106", 1},
        {"000_107", 0},
        {"000_108", 0},
        {"000_110", 0},
        {"000_111", 1},
        {"000_112", 0},
        {"000_115", 3},
        {"000_116", 1},
        {"000_117", 0},
        {"000_119", 0},
    };
    for (const auto& number : numbers) EXPECT_EQ(saved[number.first], dword(number.second)) << number.first;
    // A text is stored with its terminating zero, so the six characters of B3/S23 make seven
    // bytes. The length is given because the comparison must include that zero.
    EXPECT_EQ(saved["000_109"], std::make_pair(DWORD(REG_SZ), std::string("B3/S23", 7)));
    // This value is a float stored as raw bytes: 1.0 is 00 00 80 3F.
    float one = 1.0f;
    EXPECT_EQ(saved["000_005"], std::make_pair(DWORD(REG_BINARY), std::string(reinterpret_cast<char*>(&one), 4)));
    // An empty text is still written, as the terminator alone, so the data is one byte long and
    // not empty.
    for (const char* text : {"000_017", "000_075", "000_076", "000_113", "000_114"})
        EXPECT_EQ(saved[text], std::make_pair(DWORD(REG_SZ), std::string(1, '\0'))) << text;
}

// Changes settings on three pages, leaves the dialog in three ways that are not OK, and expects
// the key to be as it was, apart from the counter 000_077. Only three values may exist after the
// first round, so an opening must not write defaults for the others either.
TEST_F(SettingsDialogTest, CancelEscapeAndTheCloseBoxSaveNothingButCountTheOpening) {
    FreshSettingsKey::setDword("000_105", 20);
    FreshSettingsKey::setString("000_017", "C:\\music\\song.mp3");
    // A button of 0 tells run() to click nothing, because close then ends the dialog itself.
    // Escape and the close box are posted, not sent: a posted key passes through the message loop,
    // where the dialog manager turns Escape into Cancel, while a sent one would go straight to the
    // button.
    const struct {
        const char* way;
        std::function<void(const SettingsDialogRun&)> close;
        int button;
    } ways[] = {
        {"Cancel", [](const SettingsDialogRun&) {}, IDCANCEL},
        {"Escape",
         [](const SettingsDialogRun& run) { PostMessageA(GetDlgItem(run.dialog(), IDOK), WM_KEYDOWN, VK_ESCAPE, 0); },
         0},
        {"close box", [](const SettingsDialogRun& run) { PostMessageA(run.dialog(), WM_SYSCOMMAND, SC_CLOSE, 0); }, 0},
    };
    DWORD openings = 0;
    for (const auto& way : ways) {
        // Taken anew in each round, before the dialog opens. The three rounds share one key, so
        // the counter is expected to be 1, 2 and 3.
        KeySnapshot expected = snapshot();
        expected["000_077"] = dword(++openings);
        SettingsDialogRun run;
        INT_PTR result = run.run(
            [&] {
                // These changes give the dialog something to save. Without them an unchanged key
                // would prove nothing.
                run.pressKey(effectPage, 1098, VK_END);
                run.click(effectPage, 1015);
                run.clickTab(musicPage);
                run.click(musicPage, 1063);
                run.clickTab(screenPage);
                run.click(screenPage, 1003);
                way.close(run);
            },
            way.button);
        EXPECT_EQ(result, 2) << way.way;
        // The whole key is compared, types included, so a stray write under another name shows up
        // as well.
        EXPECT_EQ(snapshot(), expected) << way.way;
    }
}

// One case per control: act on it alone, press OK and look at one value. The boxes 1013, 1014 and
// 1002 start checked, so a click is expected to store 0; the other boxes start unchecked and store
// 1.
TEST_F(SettingsDialogTest, EachControlChangesItsSetting) {
    const struct {
        const char* value;
        int page;
        std::function<void(const SettingsDialogRun&)> act;
        DWORD saved;
    } cases[] = {
        {"000_105", effectPage,
         [](const SettingsDialogRun& run) {
             // End moves the slider to its maximum. The label and the setting in memory must
             // follow at once, before OK writes anything.
             run.pressKey(effectPage, 1098, VK_END);
             EXPECT_EQ(run.text(run.control(effectPage, 1099)), "100");
             EXPECT_EQ(run.effectSettings().animationSpeed, 100);
         },
         100},
        {"000_104", effectPage,
         [](const SettingsDialogRun& run) {
             // Home moves the slider to its minimum, the other end of the range from 0 to 100.
             run.pressKey(effectPage, 1102, VK_HOME);
             EXPECT_EQ(run.text(run.control(effectPage, 1103)), "0");
         },
         0},
        {"000_103", effectPage, [](const SettingsDialogRun& run) { run.click(effectPage, 1014); }, 0},
        {"000_106", effectPage, [](const SettingsDialogRun& run) { run.click(effectPage, 1013); }, 0},
        {"000_107", effectPage, [](const SettingsDialogRun& run) { run.click(effectPage, 1015); }, 1},
        {"000_117", rulesPage, [](const SettingsDialogRun& run) { run.click(rulesPage, IDC_PATTERNS_BURST); }, 1},
        {"000_013", screenPage, [](const SettingsDialogRun& run) { run.click(screenPage, 1004); }, 1},
        {"000_001", screenPage, [](const SettingsDialogRun& run) { run.click(screenPage, 1003); }, 1},
        {"000_014", screenPage, [](const SettingsDialogRun& run) { run.click(screenPage, 1006); }, 1},
        {"000_015", screenPage, [](const SettingsDialogRun& run) { run.click(screenPage, 1007); }, 1},
        {"000_002", screenPage, [](const SettingsDialogRun& run) { run.click(screenPage, 1002); }, 0},
        {"000_018", screenPage, [](const SettingsDialogRun& run) { run.chooseEntry(screenPage, 1147, 5); }, 5},
        {"000_007", screenPage,
         [](const SettingsDialogRun& run) {
             // Checking this box must also enable the three mode lists, which are disabled while
             // it is off.
             run.click(screenPage, 1070);
             for (int list : {1022, 1023, 1024}) EXPECT_TRUE(IsWindowEnabled(run.control(screenPage, list))) << list;
         },
         1},
    };
    for (const auto& c : cases) {
        // Each case gets a key of its own inside the fixture's, so what one case saved cannot make
        // a later case pass.
        FreshSettingsKey fresh;
        SettingsDialogRun run;
        INT_PTR result = run.run(
            [&] {
                // The page has to be the current tab before its controls are used; the effect
                // page, for one, ignores commands while another tab is shown.
                run.clickTab(c.page);
                c.act(run);
            },
            IDOK);
        EXPECT_EQ(result, 1) << c.value;
        EXPECT_EQ(storedDword(c.value), c.saved) << c.value;
    }
}

// Stores values that no control could have produced and checks two things: what the controls make
// of them, and that OK writes back unchanged those that the user never touched.
TEST_F(SettingsDialogTest, DamagedSettingsReachTheDialogWithoutHarm) {
    FreshSettingsKey::setDword("000_018", 99);
    FreshSettingsKey::setDword("000_105", 100000);
    // The registry holds this as 0xFFFFFFFB. It must be read as a signed number, or the slider
    // would end up at its upper end and not at 0.
    FreshSettingsKey::setDword("000_104", DWORD(-5));
    FreshSettingsKey::setString("000_017", std::string(300, 'a'));  // longer than a path
    FreshSettingsKey::setDword("000_007", 1);
    FreshSettingsKey::setDword("000_008", 800);  // a resolution that the driver lacks
    FreshSettingsKey::setDword("000_009", 600);
    FreshSettingsKey::setDword("000_010", 16);
    FreshSettingsKey::setDword("000_011", 75);
    SettingsDialogRun run;
    INT_PTR result = run.run(
        [&] {
            // Index 99 lies beyond the six entries, so nothing is selected. The setting itself
            // stays 99, as the check after OK shows.
            EXPECT_EQ(run.selection(screenPage, 1147), -1);
            EXPECT_EQ(run.sliderPosition(effectPage, 1098), 100);
            EXPECT_EQ(run.sliderPosition(effectPage, 1102), 0);
            // A path of 300 characters does not fit in MAX_PATH, and the box shows no path at all,
            // not a shortened one.
            EXPECT_EQ(run.text(run.control(musicPage, 1060)), "");
            // An unknown resolution leaves the first entry selected, while the rate and depth
            // lists stay empty.
            EXPECT_EQ(run.selection(screenPage, 1022), 0);
            EXPECT_TRUE(run.entries(screenPage, 1023).empty());
            EXPECT_TRUE(run.entries(screenPage, 1024).empty());
        },
        IDOK);
    EXPECT_EQ(result, 1);
    // Opening the dialog and pressing OK must not replace the user's mode by whatever the lists
    // happened to show.
    expectStoredDwords({{"000_018", 99}, {"000_008", 800}, {"000_009", 600}, {"000_010", 16}, {"000_011", 75}});
}

// The counterpart of the test above. There 99 survived because the list was left alone; here the
// list sends a notification, the page takes over its selection, and with nothing selected that is
// -1.
TEST_F(SettingsDialogTest, AFrameRateNotificationWithoutASelectionStoresMinusOne) {
    FreshSettingsKey::setDword("000_018", 99);
    SettingsDialogRun run;
    run.run(
        [&] {
            SendMessageA(run.page(screenPage), WM_COMMAND, MAKEWPARAM(1147, CBN_SETFOCUS), 0);
            EXPECT_EQ(run.settings().frameRateIndex, -1);
        },
        IDOK);
    // The same -1 comes back from the registry as 0xFFFFFFFF.
    EXPECT_EQ(storedDword("000_018"), DWORD(-1));
}

// A system report made up by the test: its text, and the windows it was built for.
struct MadeUpReport {
    const char* text = "";
    std::vector<HWND> requests;
} madeUpReport;

// Takes the place of the real report builder. It notes the window it was called for, so a test can
// tell how often a report was built and for whom.
ByteString buildMadeUpReport(HWND window) {
    madeUpReport.requests.push_back(window);
    return ByteString(madeUpReport.text);
}

// Opens the dialog at chosen counts. In these cases the check runs at opening 1 and at the
// multiples of four, 4, 8 and 12, and does not run at 2, 3 and 5.
TEST_F(SettingsDialogTest, TheRendererCheckRunsOnTheFirstAndEveryFourthOpening) {
    Replaced<decltype(systemReportCalls.buildReport)> seam(systemReportCalls.buildReport, buildMadeUpReport);
    madeUpReport = {};
    // "GDI Generic" is the name of Windows' own software OpenGL renderer, so this report is one
    // that has to bring up the warning.
    madeUpReport.text = "GL_VENDOR:   Microsoft Corporation\r\nGL_RENDERER: GDI Generic\r\nGL_VERSION:  1.1.0\r\n";
    const struct {
        DWORD opening;
        bool checked;
    } openings[] = {{1, true}, {2, false}, {3, false}, {4, true}, {5, false}, {8, true}, {12, true}};
    for (const auto& opening : openings) {
        // The value counts the openings so far, so opening 4 is staged by storing 3, and the
        // dialog then raises it to 4. For the first opening nothing is stored.
        if (opening.opening > 1) FreshSettingsKey::setDword("000_077", opening.opening - 1);
        madeUpReport.requests.clear();
        // A new recorder in each round keeps the boxes of an earlier opening out of the count.
        MessageBoxRecorder boxes;
        SettingsDialogRun run;
        EXPECT_EQ(run.run([] {}), 2) << opening.opening;
        // The counter is written although the dialog was cancelled.
        EXPECT_EQ(storedDword("000_077"), opening.opening);
        if (!opening.checked) {
            EXPECT_TRUE(madeUpReport.requests.empty()) << opening.opening;
            EXPECT_TRUE(boxes.boxes().empty()) << opening.opening;
            continue;
        }
        // The dialog has closed by now. Its handle is only compared as a value and must not be
        // used as a window.
        EXPECT_EQ(madeUpReport.requests, std::vector<HWND>{run.dialog()}) << opening.opening;
        ASSERT_EQ(boxes.boxes().size(), 1u) << opening.opening;
        EXPECT_EQ(boxes.boxes()[0].owner, run.dialog());
        EXPECT_EQ(boxes.boxes()[0].caption, "Slow performance detected");
        EXPECT_EQ(boxes.boxes()[0].style, UINT(MB_OK | MB_ICONWARNING));
    }
}

TEST_F(SettingsDialogTest, SystemInfoOnTheAboutPageShowsTheReportBuiltThen) {
    FreshSettingsKey::setDword("000_077", 1);  // an opening without the renderer check
    // The replacement has to be in place before the dialog opens and must outlast the run, which
    // its scope takes care of.
    Replaced<decltype(systemReportCalls.buildReport)> seam(systemReportCalls.buildReport, buildMadeUpReport);
    madeUpReport = {};
    madeUpReport.text = "Windows:     made up\r\nGL_RENDERER: GDI Generic\r\n";
    MessageBoxRecorder boxes;
    SettingsDialogRun run;
    SeenSystemInfo seen;
    run.run([&] {
        run.clickTab(aboutPage);
        // Makes sure that the opening itself built no report, so the single request found below
        // belongs to the click.
        EXPECT_TRUE(madeUpReport.requests.empty());
        seen = watchSystemInfo([&] { run.click(aboutPage, 1053); });
    });
    ASSERT_NE(seen.dialog, nullptr) << "no System Info box";
    EXPECT_EQ(seen.owner, run.dialog());
    EXPECT_EQ(seen.text, madeUpReport.text);
    // The report is built for the page, whereas the box that shows it is owned by the dialog.
    EXPECT_EQ(madeUpReport.requests, std::vector<HWND>{run.page(aboutPage)});
    EXPECT_TRUE(boxes.boxes().empty());  // the box shows the report; it does not warn
}

TEST_F(SettingsDialogTest, TheRulesButtonShowsTheRulesAndChangesNothing) {
    MessageBoxRecorder boxes;
    SettingsDialogRun run;
    // Cancel closes the dialog here, but the settings in memory stay readable through run
    // afterwards.
    run.run([&] { run.click(effectPage, 1033); });
    ASSERT_EQ(boxes.boxes().size(), 1u);
    const RecordedMessageBox& box = boxes.boxes()[0];
    EXPECT_EQ(box.caption, "Vivarell Rules");
    EXPECT_EQ(box.style, UINT(MB_OK));
    EXPECT_EQ(box.owner, run.page(effectPage));
    EXPECT_EQ(box.text.rfind("The rules of the original game of life:\r\n1) If the cell has two or three neighbors", 0),
              0u);
    EXPECT_NE(box.text.find("\r\n\r\n5) If the cell is older than 60 generations, then it\r\ndies and forms one child "
                            "for each neighbor it has.\r\n"),
              std::string::npos);
    // The key was fresh, so the settings should still equal those of a newly constructed
    // LifeSettings.
    const LifeSettings untouched;
    // Pointers to members let one loop compare the nine fields. A setting that is not listed here
    // is not checked.
    const int32_t LifeSettings::*settings[] = {
        &LifeSettings::youngColour,      &LifeSettings::midColour,      &LifeSettings::oldColour,
        &LifeSettings::backgroundColour, &LifeSettings::drawOutlined,   &LifeSettings::drawRounded,
        &LifeSettings::effectSize,       &LifeSettings::animationSpeed, &LifeSettings::randomColours};
    for (auto setting : settings) EXPECT_EQ(run.effectSettings().*setting, untouched.*setting);
}

// The colour dialog as a user would answer it: the colour to choose, or none.
struct ColourAnswer {
    bool choose = true;
    COLORREF colour = 0;
    std::vector<CHOOSECOLORA> requests;
} colourAnswer;

// Stands in for the colour dialog. The request is copied before rgbResult is overwritten, so the
// log keeps the colour that the dialog was opened with and not the answer. Returning FALSE is what
// the real dialog does on Cancel.
BOOL WINAPI answerColourDialog(CHOOSECOLORA* request) {
    colourAnswer.requests.push_back(*request);
    if (colourAnswer.choose) request->rgbResult = colourAnswer.colour;
    return colourAnswer.choose;
}

// The result is in screen coordinates, as SetCursorPos wants it. Mouse messages carry client
// coordinates, so callers convert it with ScreenToClient before they send one.
POINT centreOnScreen(HWND control) {
    RECT area;
    GetWindowRect(control, &area);
    return {(area.left + area.right) / 2, (area.top + area.bottom) / 2};
}

// Clicks three swatches, two with a colour chosen and one cancelled, and follows each colour from
// the answer into the settings, onto the screen and, after OK, into the key.
TEST_F(SettingsDialogTest, AClickReleasedOverASwatchPicksItsColourWhichItThenShows) {
    FreshSettingsKey::setDword("000_014", 1);  // the screen page's check box shares the young swatch's id
    Replaced<decltype(commonDialogCalls.chooseColor)> seam(commonDialogCalls.chooseColor, answerColourDialog);
    colourAnswer = {};
    SettingsDialogRun run;
    INT_PTR result = run.run(
        [&] {
            HWND page = run.page(effectPage);
            HCURSOR hand = LoadCursor(nullptr, IDC_HAND);
            const struct {
                int swatch;
                bool choose;
                COLORREF answer;
                int32_t LifeSettings::*colour;
                COLORREF expected;
            } clicks[] = {
                {1006, true, RGB(1, 2, 3), &LifeSettings::youngColour, RGB(1, 2, 3)},
                {1011, true, RGB(250, 128, 0), &LifeSettings::backgroundColour, RGB(250, 128, 0)},
                {1008, false, RGB(9, 9, 9), &LifeSettings::midColour, 0x000000FF},  // cancelled
            };
            for (const auto& click : clicks) {
                HWND swatch = run.control(effectPage, click.swatch);
                POINT centre = centreOnScreen(swatch);
                // The real pointer is moved as well, so that it and the message sent below agree
                // about where the mouse is.
                SetCursorPos(centre.x, centre.y);
                ScreenToClient(page, &centre);
                SendMessageA(page, WM_MOUSEMOVE, 0, MAKELPARAM(centre.x, centre.y));
                EXPECT_EQ(GetCursor(), hand) << click.swatch;
                colourAnswer.choose = click.choose;
                colourAnswer.colour = click.answer;
                // The log grows over the loop, so each click is checked against the count just
                // before it: exactly one more request.
                size_t before = colourAnswer.requests.size();
                // Only the release is sent, with no press before it: the release is what picks the
                // colour.
                SendMessageA(page, WM_LBUTTONUP, 0, MAKELPARAM(centre.x, centre.y));
                // This has to be an ASSERT, because back() on an empty vector is undefined.
                ASSERT_EQ(colourAnswer.requests.size(), before + 1) << click.swatch;
                const CHOOSECOLORA& request = colourAnswer.requests.back();
                EXPECT_EQ(request.lStructSize, sizeof(CHOOSECOLORA));
                EXPECT_EQ(request.hwndOwner, page);
                EXPECT_EQ(request.Flags, DWORD(CC_RGBINIT | CC_FULLOPEN | CC_ANYCOLOR));
                // After the cancelled click the colour must still be the default red, 0x000000FF,
                // and not the RGB(9, 9, 9) that the answer held ready.
                EXPECT_EQ(COLORREF(run.effectSettings().*click.colour), click.expected) << click.swatch;
                HDC dc = GetDC(page);
                // Reads the swatch's centre right after the click, so the new colour must already
                // be painted when the click has been handled.
                EXPECT_EQ(GetPixel(dc, centre.x, centre.y), click.expected) << click.swatch;
                ReleaseDC(page, dc);
            }
            // The mouse leaves the swatches: the arrow comes back, and a click there opens nothing.
            size_t before = colourAnswer.requests.size();
            POINT away = centreOnScreen(run.control(effectPage, 1033));
            SetCursorPos(away.x, away.y - 40);
            ScreenToClient(page, &away);
            // The spot lies 40 pixels above the centre of button 1033. Pointer and message use the
            // same offset, once in screen and once in client coordinates.
            SendMessageA(page, WM_MOUSEMOVE, 0, MAKELPARAM(away.x, away.y - 40));
            EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW));
            SendMessageA(page, WM_LBUTTONUP, 0, MAKELPARAM(away.x, away.y - 40));
            EXPECT_EQ(colourAnswer.requests.size(), before);
        },
        IDOK);
    EXPECT_EQ(result, 1);
    // The first request belongs to the first swatch and shows its default yellow.
    EXPECT_EQ(colourAnswer.requests.front().rgbResult, 0x0000FFFFu);  // the dialog starts from the colour
    // The cancelled colour keeps its default, and 000_014 keeps the 1 stored at the start, so the
    // click on the swatch did not toggle the check box with the same id.
    expectStoredDwords(
        {{"000_100", RGB(1, 2, 3)}, {"000_108", RGB(250, 128, 0)}, {"000_101", 0x000000FF}, {"000_014", 1}});
}

// Sends commands straight to the hidden effect page. The ids are those of a swatch and of the
// rules button, both of which react when their page is the current tab.
TEST_F(SettingsDialogTest, PaintAndCommandsOfTheEffectPageWaitUntilItIsTheCurrentTab) {
    Replaced<decltype(commonDialogCalls.chooseColor)> seam(commonDialogCalls.chooseColor, answerColourDialog);
    colourAnswer = {};
    MessageBoxRecorder boxes;
    SettingsDialogRun run;
    run.run([&] {
        run.clickTab(screenPage);
        SendMessageA(run.page(effectPage), WM_COMMAND, 1006, 0);
        SendMessageA(run.page(effectPage), WM_COMMAND, 1033, 0);
        EXPECT_TRUE(colourAnswer.requests.empty());
        EXPECT_TRUE(boxes.boxes().empty());
    });
}

struct FileAnswer {
    const char* chosen = nullptr;  // null: the user cancels
    std::vector<OPENFILENAMEA> requests;
    std::vector<std::string> initialNames;
    std::string filter;
} fileAnswer;

// Stands in for the file dialog. The name and the filter are copied as texts, because the logged
// structure holds only pointers, which need not stay valid after the call.
BOOL WINAPI answerFileDialog(OPENFILENAMEA* request) {
    fileAnswer.requests.push_back(*request);
    fileAnswer.initialNames.push_back(request->lpstrFile);
    // The filter is a row of zero-terminated texts closed by an extra zero. The loop stops at the
    // first of two zeros in a row and the 2 takes both along: for A\0B\0\0 it stops at index 3 and
    // copies 5 bytes.
    const char* end = request->lpstrFilter;
    while (end[0] != '\0' || end[1] != '\0') ++end;
    fileAnswer.filter.assign(request->lpstrFilter, size_t(end - request->lpstrFilter) + 2);
    if (fileAnswer.chosen == nullptr) return FALSE;
    // The chosen name must fit in the caller's buffer, whose size the request gives in nMaxFile.
    std::strcpy(request->lpstrFile, fileAnswer.chosen);
    return TRUE;
}

// First browses twice, cancelling and then choosing, and saves. A second dialog then starts from
// the saved path and clears it.
TEST_F(SettingsDialogTest, BrowseAndClearChooseTheMusic) {
    FreshSettingsKey::setString("000_017", "C:\\music\\old.mp3");
    Replaced<decltype(commonDialogCalls.getOpenFileName)> seam(commonDialogCalls.getOpenFileName, answerFileDialog);
    fileAnswer = {};
    SettingsDialogRun run;
    run.run(
        [&] {
            run.clickTab(musicPage);
            HWND path = run.control(musicPage, 1060);
            EXPECT_EQ(run.text(path), "C:\\music\\old.mp3");
            EXPECT_NE(GetWindowLongA(path, GWL_STYLE) & ES_READONLY, 0);
            // chosen is still null here, so the answer is FALSE and the path shown must not
            // change.
            run.click(musicPage, 1062);  // cancelled
            EXPECT_EQ(run.text(path), "C:\\music\\old.mp3");
            fileAnswer.chosen = "C:\\music\\list.m3u";
            run.click(musicPage, 1062);
            EXPECT_EQ(run.text(path), "C:\\music\\list.m3u");
        },
        IDOK);
    ASSERT_EQ(fileAnswer.requests.size(), 2u);
    const OPENFILENAMEA& request = fileAnswer.requests[0];
    // The size is that of the structure without the members added after Windows NT 4.
    EXPECT_EQ(request.lStructSize, DWORD(OPENFILENAME_SIZE_VERSION_400A));
    EXPECT_EQ(request.hwndOwner, run.page(musicPage));
    EXPECT_EQ(request.nMaxFile, DWORD(MAX_PATH));
    EXPECT_EQ(request.nFilterIndex, 0u);
    EXPECT_STREQ(request.lpstrTitle, "Open Song or Playlist File");
    EXPECT_EQ(request.Flags, DWORD(0x00081804));
    EXPECT_EQ(fileAnswer.initialNames[0], "C:\\music\\old.mp3");
    EXPECT_EQ(fileAnswer.filter.size(), 271u);
    // The length is given because the text has a zero in its middle, where a plain literal would
    // end.
    EXPECT_EQ(fileAnswer.filter.substr(0, 39), std::string("All Supported Types\0*.aif;*.aifc;*.aiff;", 39));
    EXPECT_EQ(fileAnswer.filter.substr(fileAnswer.filter.size() - 26),
              std::string("*.xm;\0All Files(*.*)\0*.*\0\0", 26));
    std::string data;
    DWORD type = 0;
    ASSERT_TRUE(FreshSettingsKey::getRaw("000_017", data, type));
    // The path has 17 characters and is stored with its terminating zero, which makes 18 bytes.
    EXPECT_EQ(data, std::string("C:\\music\\list.m3u", 18));

    SettingsDialogRun clearing;
    clearing.run(
        [&] {
            clearing.clickTab(musicPage);
            clearing.click(musicPage, 1063);
            EXPECT_EQ(clearing.text(clearing.control(musicPage, 1060)), "");
        },
        IDOK);
    ASSERT_TRUE(FreshSettingsKey::getRaw("000_017", data, type));
    // Clearing keeps the value and stores an empty text, the lone terminator, under the same type.
    EXPECT_EQ(data, std::string(1, '\0'));
    EXPECT_EQ(type, DWORD(REG_SZ));
}

// Enter on a button that has the focus, as the dialog's message loop hands both to
// the dialog manager.
void pressEnterOn(const SettingsDialogRun& run, int pageIndex, int controlId) {
    // The page must be showing first, as the keyboard focus is of no use on a hidden control.
    run.clickTab(pageIndex);
    HWND button = run.control(pageIndex, controlId);
    // Moves the focus through the dialog manager. Unlike a bare SetFocus, this also updates which
    // button is the default one, and Enter presses the default button.
    SendMessageA(run.dialog(), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(button), TRUE);
    // The message is made by hand and given directly to IsDialogMessage, so it needs no trip
    // through the queue and its effect is complete when this function returns.
    MSG key = {button, WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
    IsDialogMessageA(run.dialog(), &key);
}

// Tries four buttons on three pages, each with an effect that can be counted or read afterwards.
TEST_F(SettingsDialogTest, EnterOnAFocusedButtonOfAPageDoesWhatItsClickDoes) {
    FreshSettingsKey::setDword("000_077", 1);  // an opening without the renderer check
    FreshSettingsKey::setString("000_017", "C:\\music\\old.mp3");
    Replaced<decltype(commonDialogCalls.getOpenFileName)> files(commonDialogCalls.getOpenFileName, answerFileDialog);
    Replaced<decltype(systemReportCalls.buildReport)> reports(systemReportCalls.buildReport, buildMadeUpReport);
    fileAnswer = {};
    madeUpReport = {};
    MessageBoxRecorder boxes;
    SettingsDialogRun run;
    SeenSystemInfo seen;
    run.run([&] {
        pressEnterOn(run, effectPage, 1033);
        EXPECT_EQ(boxes.boxes().size(), 1u) << "Vivarell Rules...";
        pressEnterOn(run, musicPage, 1062);
        // The file dialog is answered with Cancel, so the old path is still there for Clear to
        // remove.
        EXPECT_EQ(fileAnswer.requests.size(), 1u) << "Browse...";
        pressEnterOn(run, musicPage, 1063);
        EXPECT_EQ(run.text(run.control(musicPage, 1060)), "") << "Clear";
        seen = watchSystemInfo([&] { pressEnterOn(run, aboutPage, 1053); });
    });
    EXPECT_NE(seen.dialog, nullptr) << "System Info";
}

POINT centreOf(const RECT& area) { return {(area.left + area.right) / 2, (area.top + area.bottom) / 2}; }

// As the "Vivarell Settings" shortcut starts it (/c:0) the dialog has no owner;
// as the Screen Saver Settings start it (/c:HWND) it has one.
TEST_F(SettingsDialogTest, OpensCentredOnItsOwnerOrElseInTheWorkArea) {
    RECT workArea = {};
    // The work area is the screen without the taskbar, which is why the screen's size will not do
    // here.
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0);
    RECT placed = {};
    SettingsDialogRun alone;
    alone.run([&] { GetWindowRect(alone.dialog(), &placed); });
    // One pixel of tolerance allows for the rounding when an odd width or height is halved.
    EXPECT_NEAR(centreOf(placed).x, centreOf(workArea).x, 1);
    EXPECT_NEAR(centreOf(placed).y, centreOf(workArea).y, 1);

    TestWindow owner(400, 300);
    // The owner's left edge is put 410 pixels from the right edge of the work area, so close that
    // a dialog centred on it would stick out on that side.
    SetWindowPos(owner.window(), nullptr, workArea.right - 410, workArea.top + 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    RECT ownerArea = {};
    GetWindowRect(owner.window(), &ownerArea);
    SettingsDialogRun owned;
    owned.run([&] { GetWindowRect(owned.dialog(), &placed); }, IDCANCEL, owner.window());
    EXPECT_NEAR(centreOf(placed).y, centreOf(ownerArea).y, 1);
    // Centred across, the dialog would reach past the right edge: it stays inside.
    EXPECT_EQ(placed.right, workArea.right);
}

// A setting as the registry holds it: a text, or a number as its decimal digits.
std::string stored(const char* name) {
    std::string data;
    DWORD type = 0;
    // A missing value gets a text of its own, so it can be told from a stored empty text.
    if (!FreshSettingsKey::getRaw(name, data, type)) return "(missing)";
    if (type == REG_DWORD && data.size() == 4) return std::to_string(*reinterpret_cast<const DWORD*>(data.data()));
    // The data still ends in the stored zero. Going through c_str() drops it, so callers can
    // compare with plain literals.
    return data.c_str();
}

// Compares the list with RuleList, chooses a named rule, a heading and Custom, then writes
// notations into the box, good and bad in turn.
TEST_F(SettingsDialogTest, TheRulesPageOffersTheNamedRulesByFamilyAndKeepsOnlyARuleThatReads) {
    const RuleList list;
    const int32_t dayAndNight = 2;
    // Ties the index to the rule it is meant to be, so a reordered table fails here with a clear
    // message and not further down.
    ASSERT_STREQ(namedRules[dayAndNight].name, "Day & Night");
    SettingsDialogRun run;
    std::vector<std::string> names;
    std::string shownFirst, shownNamed, shownPastHeading, refusal;
    int chosenPastHeading = -1;
    const INT_PTR result = run.run(
        [&] {
            run.clickTab(rulesPage);
            names = run.entries(rulesPage, IDC_RULE);
            HWND text = run.control(rulesPage, IDC_RULE_TEXT);
            shownFirst = run.text(text);
            EXPECT_NE(GetWindowLongA(text, GWL_STYLE) & ES_READONLY, 0) << "a named rule's notation is only shown";
            // Headings take up entries in the list too, so an index into namedRules is not a list
            // position; entryOf translates it.
            run.chooseEntry(rulesPage, IDC_RULE, list.entryOf(dayAndNight));
            shownNamed = run.text(text);
            // A heading cannot stay chosen: entry 0 gives way to entry 1, and the notation shown
            // is that of the rule there.
            run.chooseEntry(rulesPage, IDC_RULE, 0);  // the first family's heading
            chosenPastHeading = int(SendMessageA(run.control(rulesPage, IDC_RULE), CB_GETCURSEL, 0, 0));
            shownPastHeading = run.text(text);
            run.chooseEntry(rulesPage, IDC_RULE, list.entryOf(namedRuleCount));  // Custom
            // With Custom chosen the same box can be written in.
            EXPECT_EQ(GetWindowLongA(text, GWL_STYLE) & ES_READONLY, 0);
            struct Written {
                const char* text;
                const char* kept;
                bool explained;
            };
            // Each text builds on the one before. b36/s23 is kept as B36/S23; B0/S23 is refused,
            // so B36/S23 stays and a reason appears; 23/3, with survival written first, is kept as
            // B3/S23; and B3/S2x is refused, so B3/S23 stays.
            for (Written written : {Written{"b36/s23", "B36/S23", false}, Written{"B0/S23", "B36/S23", true},
                                    Written{"23/3", "B3/S23", false}, Written{"B3/S2x", "B3/S23", true}}) {
                // Setting the text makes the edit control report a change, as typing does, so the
                // page reads the rule before this call returns.
                SetWindowTextA(text, written.text);
                EXPECT_STREQ(run.effectSettings().rule, written.kept) << written.text;
                const std::string message = run.text(run.control(rulesPage, IDC_RULE_MESSAGE));
                EXPECT_EQ(!message.empty(), written.explained) << written.text;
                if (std::string(written.text) == "B0/S23") refusal = message;
            }
            // A rule with no survival counts is complete, so this last text is the one that OK
            // stores.
            SetWindowTextA(text, "B2/S");
        },
        IDOK);
    EXPECT_EQ(result, IDOK);
    std::vector<std::string> listed;
    for (int32_t entry = 0; entry < list.size(); ++entry) listed.push_back(list[entry].text);
    EXPECT_EQ(names, listed);
    EXPECT_EQ(names.front(), "Life-like");
    EXPECT_EQ(names[1], "    Life    B3/S23");
    EXPECT_EQ(names.back(), "Custom");
    EXPECT_EQ(shownFirst, "B3/S23");
    EXPECT_EQ(shownNamed, "B3678/S34678");
    EXPECT_EQ(chosenPastHeading, 1) << "a heading is no rule: the rule below it is chosen";
    EXPECT_EQ(shownPastHeading, "B3/S23");
    EXPECT_NE(refusal.find("flash"), std::string::npos) << refusal;
    EXPECT_EQ(stored("000_109"), "B2/S");
}

TEST_F(SettingsDialogTest, ShowEachPatternForOffersOneToThirtyMinutesForPatternsInTurn) {
    FreshSettingsKey::setDword("000_115", 99);  // damaged: shown as the most there is
    SettingsDialogRun run;
    std::vector<std::string> entries;
    std::string shown;
    // Each flag starts as the opposite of what is expected, so the test also fails if the lambda
    // never gets to set it.
    bool enabledForSoups = true, enabledForGallery = false, enabledForOnePattern = true;
    run.run(
        [&] {
            run.clickTab(rulesPage);
            HWND minutes = run.control(rulesPage, IDC_MINUTES_PER_PATTERN);
            entries = run.entries(rulesPage, IDC_MINUTES_PER_PATTERN);
            shown = run.text(minutes);
            enabledForSoups = IsWindowEnabled(minutes);
            run.click(rulesPage, IDC_SEED_GALLERY);  // each pattern in turn
            enabledForGallery = IsWindowEnabled(minutes);
            run.chooseEntry(rulesPage, IDC_GALLERY_PATTERN, 1);  // one pattern
            enabledForOnePattern = IsWindowEnabled(minutes);
            // Going back to each pattern in turn enables the list again before an entry is chosen
            // in it.
            run.chooseEntry(rulesPage, IDC_GALLERY_PATTERN, 0);
            run.chooseEntry(rulesPage, IDC_MINUTES_PER_PATTERN, 9);
        },
        IDOK);
    ASSERT_EQ(entries.size(), 30u);
    EXPECT_EQ(entries.front(), "1 minute");
    EXPECT_EQ(entries[2], "3 minutes");
    EXPECT_EQ(entries.back(), "30 minutes");
    EXPECT_EQ(shown, "30 minutes");
    EXPECT_FALSE(enabledForSoups) << "a soup runs until it thins out or stalls";
    EXPECT_TRUE(enabledForGallery);
    EXPECT_FALSE(enabledForOnePattern) << "a single pattern runs on";
    // What is stored is the number of minutes, not the entry: entry 9 is "10 minutes".
    EXPECT_EQ(stored("000_115"), "10");
}

// A folder with good patterns (RLE, macrocell and gzipped RLE), one that is cut
// short and a file that is no pattern.
class PatternFolder {
public:
    // A folder left over from an earlier run does no harm: creating it again fails without effect,
    // and the files in it are overwritten.
    PatternFolder() {
        char temporary[MAX_PATH];
        GetTempPathA(MAX_PATH, temporary);
        path_ = std::string(temporary) + "vivarell-patterns";
        CreateDirectoryA(path_.c_str(), nullptr);
        write("glider.rle", "#N Glider\nx = 3, y = 3, rule = B3/S23\nbo$2bo$3o!\n");
        // The closing exclamation mark is missing, which is what marks this file as cut short.
        write("broken.rle", "x = 3, y = 3\nbo$2bo");
        write("glider.mc", "[M2]\n.*$..*$***$\n4 1 0 0 0\n");
        write("block.rle.gz", gzipped("x = 2, y = 2\n2o$2o!\n"));
        write("notes.txt", "not a pattern");
    }
    ~PatternFolder() {
        // A folder can be removed only when it is empty, so a file added in the constructor has to
        // be added to this list too.
        for (const char* name : {"glider.rle", "broken.rle", "glider.mc", "block.rle.gz", "notes.txt"})
            DeleteFileA((path_ + "\\" + name).c_str());
        RemoveDirectoryA(path_.c_str());
    }
    const std::string& path() const { return path_; }

private:
    void write(const char* name, const std::string& text) {
        ScopedKernelObject file(validHandle(CreateFileA((path_ + "\\" + name).c_str(), GENERIC_WRITE, 0, nullptr,
                                                        CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)));
        DWORD written = 0;
        // The length comes from the string, not from a terminating zero, since the gzipped file
        // may hold zeros anywhere.
        WriteFile(file.get(), text.data(), DWORD(text.size()), &written, nullptr);
    }
    std::string path_;
};

TEST_F(SettingsDialogTest, AFolderOfPatternsIsCheckedWhenItIsChosen) {
    PatternFolder folder;
    const std::string glider = folder.path() + "\\glider.rle";
    Replaced<decltype(commonDialogCalls.getOpenFileName)> seam(commonDialogCalls.getOpenFileName, answerFileDialog);
    fileAnswer = {};
    // The answer names a file, and the page takes the folder that contains it. chosen only points
    // at the text, so glider has to outlive the run.
    fileAnswer.chosen = glider.c_str();
    SettingsDialogRun run;
    std::string beforeChoosing, shownFolder, message;
    run.run(
        [&] {
            run.clickTab(rulesPage);
            EXPECT_FALSE(IsWindowEnabled(run.control(rulesPage, IDC_BROWSE_FOLDER))) << "soups need no folder";
            run.click(rulesPage, IDC_SEED_FOLDER);
            EXPECT_TRUE(IsWindowEnabled(run.control(rulesPage, IDC_BROWSE_FOLDER)));
            // Read before browsing, while no folder has been chosen yet.
            beforeChoosing = run.text(run.control(rulesPage, IDC_FOLDER_MESSAGE));
            run.click(rulesPage, IDC_BROWSE_FOLDER);
            shownFolder = run.text(run.control(rulesPage, IDC_PATTERN_FOLDER));
            message = run.text(run.control(rulesPage, IDC_FOLDER_MESSAGE));
        },
        IDOK);
    EXPECT_EQ(beforeChoosing, "Choose a folder of pattern files.");
    EXPECT_EQ(shownFolder, folder.path());
    // The three files read are glider.rle, glider.mc and block.rle.gz, and broken.rle is the
    // refused one. notes.txt counts as neither.
    EXPECT_EQ(message.rfind("Patterns read: 3. Files refused: 1. broken.rle: ", 0), 0u) << message;
    EXPECT_EQ(stored("000_112"), "2");
    EXPECT_EQ(stored("000_114"), folder.path());
}

// The rule box takes a rule file's name: a built-in one, or one in the folder
// that Rule files: names (stored as 000_118); the message says what was found
// or where it looked, and the preview runs what was found. A stored name whose
// file has gone gives way to Life's rule, with the reason.
TEST_F(SettingsDialogTest, ARuleFilesNameIsFoundBuiltInOrInTheRuleFilesFolder) {
    char temporary[MAX_PATH];
    GetTempPathA(MAX_PATH, temporary);
    const std::string folder = std::string(temporary) + "vivarell-page-rules", file = folder + "\\Seeds3.rule";
    CreateDirectoryA(folder.c_str(), nullptr);
    writeTextFile(file, "@RULE Seeds3\n@TABLE\nn_states:3\nneighborhood:Moore\n");
    Replaced<decltype(commonDialogCalls.getOpenFileName)> seam(commonDialogCalls.getOpenFileName, answerFileDialog);
    fileAnswer = {};
    fileAnswer.chosen = file.c_str();
    SettingsDialogRun run;
    std::map<std::string, std::string> messages, previewRules;
    std::string shownFolder;
    Screenshot wireWorld;
    run.run(
        [&] {
            run.clickTab(rulesPage);
            run.chooseEntry(rulesPage, IDC_RULE, RuleList().entryOf(namedRuleCount));  // Custom
            HWND text = run.control(rulesPage, IDC_RULE_TEXT);
            // The preview is not a control whose text could be read, so the test reaches for the
            // page object to learn which rule is running.
            const auto& page = *static_cast<LifeRulesPage*>(run.saver.effect.pages()[rulesPage]);
            // Writes a name as a user would and notes, under that exact spelling, both the message
            // and the rule that the preview then runs.
            const auto write = [&](const char* name) {
                SetWindowTextA(text, name);
                messages[name] = run.text(run.control(rulesPage, IDC_RULE_MESSAGE));
                previewRules[name] = ruleText(page.preview().preview().colony().rule()).text;
            };
            write("wireworld");
            // The preview is made to paint at once, and GdiFlush completes the drawing, because
            // the capture copies whatever is on the screen.
            RedrawWindow(page.preview().window(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            GdiFlush();
            wireWorld = captureClient(page.preview().window());
            write("Seeds3");  // no folder yet
            // The box still reads Seeds3. Choosing the folder must look that name up again by
            // itself, so the message changes without the text being retyped.
            run.click(rulesPage, IDC_BROWSE_RULE_FOLDER);
            shownFolder = run.text(run.control(rulesPage, IDC_RULE_FOLDER));
            messages["after browsing"] = run.text(run.control(rulesPage, IDC_RULE_MESSAGE));
            write("Nowhere");
            // Another spelling of the same name: the rule is found and stored as Seeds3.
            write("SEEDS3");
        },
        IDOK);
    EXPECT_EQ(messages["wireworld"], "WireWorld: a built-in rule file of 4 states.");
    EXPECT_EQ(previewRules["wireworld"], "WireWorld");
    // Its soup, of every state, in the built-in file's colours: head, tail and wire.
    for (const uint32_t colour : {0x60C8FFu, 0xFF6030u, 0xB89028u})
        EXPECT_GT(std::count(wireWorld.pixels.begin(), wireWorld.pixels.end(), colour), 100) << std::hex << colour;
    EXPECT_EQ(messages["Seeds3"], "The rule Seeds3 is not built in, and no folder was given to look in.");
    // A name that is not found leaves the preview alone, so the rule from the first step is still
    // running.
    EXPECT_EQ(previewRules["Seeds3"], "WireWorld") << "the last rule that was found runs on";
    EXPECT_EQ(shownFolder, folder);
    EXPECT_EQ(messages["after browsing"], "Seeds3: a rule file of 3 states, from " + folder + ".");
    EXPECT_EQ(messages["Nowhere"], "The rule Nowhere was not found (looked in " + folder + ").");
    EXPECT_EQ(previewRules["SEEDS3"], "Seeds3");
    EXPECT_EQ(stored("000_118"), folder);
    EXPECT_EQ(stored("000_109"), "Seeds3");

    // With the file gone, the saved name can no longer be found when the dialog opens again over
    // the same key.
    DeleteFileA(file.c_str());
    RemoveDirectoryA(folder.c_str());
    SettingsDialogRun reopened;
    std::string shownRule, message;
    reopened.run([&] {
        reopened.clickTab(rulesPage);
        shownFolder = reopened.text(reopened.control(rulesPage, IDC_RULE_FOLDER));
        shownRule = reopened.text(reopened.control(rulesPage, IDC_RULE_TEXT));
        message = reopened.text(reopened.control(rulesPage, IDC_RULE_MESSAGE));
    });
    EXPECT_EQ(shownFolder, folder);
    EXPECT_EQ(shownRule, "B3/S23");
    EXPECT_EQ(message, "The rule Seeds3 was not found (looked in " + folder + "). Life's rule is used.");
}

// Pattern names are shown and objects unnamed until their boxes are clicked.
TEST_F(SettingsDialogTest, TheNamingBoxesStartAsANewInstallHasThemAndStoreAClick) {
    const struct {
        int control;
        UINT checkedAtFirst;
        const char* value;
    } boxes[] = {{IDC_SHOW_PATTERN_NAMES, BST_CHECKED, "000_116"}, {IDC_NAME_OBJECTS, BST_UNCHECKED, "000_119"}};
    for (const auto& box : boxes) {
        SCOPED_TRACE(box.value);
        SettingsDialogRun run;
        // 99 is not a state that a check box can report, so a value that was never read cannot
        // pass.
        UINT before = 99, after = 99;
        run.run(
            [&] {
                run.clickTab(rulesPage);
                before = IsDlgButtonChecked(run.page(rulesPage), box.control);
                run.click(rulesPage, box.control);
                after = IsDlgButtonChecked(run.page(rulesPage), box.control);
            },
            IDOK);
        EXPECT_EQ(before, box.checkedAtFirst);
        EXPECT_EQ(after, box.checkedAtFirst == BST_CHECKED ? UINT(BST_UNCHECKED) : UINT(BST_CHECKED));
        EXPECT_EQ(stored(box.value), box.checkedAtFirst == BST_CHECKED ? "0" : "1");
    }
}

// Replays a made-up driver, so the expected lists are the same on any machine. The 600 x 400 mode
// and the 15-bit mode are among its modes but do not appear in the lists.
TEST_F(SettingsDialogTest, TheModeListsFollowTheDriversModes) {
    replayedModes = {{640, 480, 16, 60},   {800, 600, 16, 60},  {800, 600, 16, 75},  {800, 600, 32, 60},
                     {1024, 768, 15, 60},  {600, 400, 32, 60},  {1024, 768, 16, 60}, {1024, 768, 32, 60},
                     {1280, 1024, 32, 75}, {800, 600, 32, 600}, {1280, 1024, 16, 75}};
    replayedDesktop = {1024, 768, 32, 60};
    // Must come before the dialog opens, because the lists are filled as its page is built.
    Replaced<decltype(displayModeCalls.enumDisplaySettings)> seam(displayModeCalls.enumDisplaySettings,
                                                                  replayDisplaySettings);
    SettingsDialogRun run;
    INT_PTR result = run.run(
        [&] {
            run.clickTab(screenPage);
            SaverSettings& saver = run.settings();
            // Off: the desktop's mode, shown and kept.
            EXPECT_EQ(run.entries(screenPage, 1022),
                      (std::vector<std::string>{"640 x 480 pixels", "800 x 600 pixels", "1024 x 768 pixels",
                                                "1280 x 1024 pixels"}));
            // The desktop's 1024 x 768 is the third of the four resolutions, so it is entry 2.
            EXPECT_EQ(run.selection(screenPage, 1022), 2);
            EXPECT_EQ(run.entries(screenPage, 1024), (std::vector<std::string>{"16 bits", "32 bits"}));
            EXPECT_EQ(run.selection(screenPage, 1024), 1);
            EXPECT_EQ(run.entries(screenPage, 1023), (std::vector<std::string>{"60 Hz"}));
            EXPECT_EQ(run.selection(screenPage, 1023), 0);
            EXPECT_EQ(saver.displayBits, 32);

            // On, and another resolution: depth and refresh lists refilled.
            run.click(screenPage, 1070);
            EXPECT_TRUE(IsWindowEnabled(run.control(screenPage, 1022)));
            // Entry 1 is 800 x 600. Its rates are gathered over both depths: 75 Hz exists only at
            // 16 bits and 600 Hz only at 32, yet both are listed.
            run.chooseEntry(screenPage, 1022, 1);
            EXPECT_EQ(saver.displayWidth, 800);
            EXPECT_EQ(saver.displayHeight, 600);
            EXPECT_EQ(run.entries(screenPage, 1024), (std::vector<std::string>{"16 bits", "32 bits"}));
            EXPECT_EQ(run.selection(screenPage, 1024), 1);  // the last depth, whatever was stored
            EXPECT_EQ(run.entries(screenPage, 1023), (std::vector<std::string>{"60 Hz", "75 Hz", "600 Hz"}));
            EXPECT_EQ(run.selection(screenPage, 1023), 0);
            run.chooseEntry(screenPage, 1023, 2);
            EXPECT_EQ(saver.displayRefresh, 600);
            run.chooseEntry(screenPage, 1024, 0);
            EXPECT_EQ(saver.displayBits, 16);

            // A resolution that lacks the chosen rate: no rate selected, the setting kept.
            run.chooseEntry(screenPage, 1022, 3);
            EXPECT_EQ(run.selection(screenPage, 1023), -1);
            EXPECT_EQ(saver.displayRefresh, 600);
            // For this resolution the driver names 32 bits first and 16 after it, so the last
            // depth is 16.
            EXPECT_EQ(saver.displayBits, 16);  // the last depth of 1280 x 1024

            // Off again: back to the desktop's mode.
            run.click(screenPage, 1070);
            // Turning the box off discards what was chosen above, 1280 x 1024 at 16 bits, and this
            // is also what OK then stores.
            EXPECT_EQ(saver.displayWidth, 1024);
            EXPECT_EQ(saver.displayRefresh, 60);
            EXPECT_EQ(run.selection(screenPage, 1022), 2);
            EXPECT_FALSE(IsWindowEnabled(run.control(screenPage, 1022)));
        },
        IDOK);
    EXPECT_EQ(result, 1);
    expectStoredDwords({{"000_007", 0}, {"000_008", 1024}, {"000_009", 768}, {"000_010", 32}, {"000_011", 60}});
}

TEST_F(SettingsDialogTest, ControlsCarryTheirTooltipsWhichContextHelpRaises) {
    SettingsDialogRun run;
    run.run([&] {
        // Every control that a user sets or clicks, page by page.
        const struct {
            PageIndex page;
            std::initializer_list<int> controlIds;
        } pages[] = {
            {effectPage, {1006, 1008, 1010, 1011, 1013, 1014, 1015, 1033, 1098, 1102}},
            {rulesPage, {1201, 1202, 1204, 1205, 1206, 1207, 1208, 1209, 1210, 1211, 1215, 1230, 1231}},
            {musicPage, {1060, 1062, 1063}},
            {screenPage, {1002, 1003, 1004, 1006, 1007, 1008, 1022, 1023, 1024, 1070, 1147}},
            {aboutPage, {1053}},
        };
        for (const auto& page : pages)
            for (int id : page.controlIds) {
                // The control must exist before its tooltip is asked for; otherwise a missing
                // control would look like a missing tooltip.
                ASSERT_NE(run.control(page.page, id), nullptr) << page.page << " " << id;
                EXPECT_FALSE(tooltipText(run.control(page.page, id)).empty()) << page.page << " " << id;
            }
        EXPECT_EQ(tooltipText(run.control(effectPage, 1098)).rfind("How fast the animation will update.", 0), 0u);

        run.clickTab(screenPage);
        HWND control = run.control(screenPage, 1003);
        HWND tooltip = reinterpret_cast<HWND>(GetWindowLongPtrA(control, GWLP_USERDATA));
        HELPINFO help = {};
        help.cbSize = sizeof help;
        help.iContextType = HELPINFO_WINDOW;
        help.iCtrlId = 1003;
        help.hItemHandle = control;
        // Context help arrives as a WM_HELP message that names the control. The page remembers
        // that control and sets its tooltip's initial delay to 0, so the tip needs no waiting.
        SendMessageA(run.page(screenPage), WM_HELP, 0, reinterpret_cast<LPARAM>(&help));
        EXPECT_EQ(run.helpControl(), control);
        EXPECT_EQ(SendMessageA(tooltip, TTM_GETDELAYTIME, TTDT_INITIAL, 0), 0);
        SendMessageA(run.page(screenPage), WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));  // inside: still raised
        EXPECT_EQ(run.helpControl(), control);
        // A key press ends the help. The tooltip must get its normal delays back, or it would go
        // on popping up at once.
        SendMessageA(run.page(screenPage), WM_KEYDOWN, VK_SHIFT, 0);
        EXPECT_EQ(run.helpControl(), nullptr);
        EXPECT_GT(SendMessageA(tooltip, TTM_GETDELAYTIME, TTDT_INITIAL, 0), 0);
        EXPECT_EQ(SendMessageA(tooltip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), 30000);

        // Raised a second time to try the other way of ending it, the mouse leaving.
        SendMessageA(run.page(screenPage), WM_HELP, 0, reinterpret_cast<LPARAM>(&help));
        SendMessageA(run.page(screenPage), WM_MOUSEMOVE, 0, MAKELPARAM(1000, 2));  // outside
        EXPECT_EQ(run.helpControl(), nullptr);
    });
}

// Returning FALSE leaves each message to the dialog manager, so these pages have no behaviour of
// their own.
INT_PTR CALLBACK plainPageProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// Fills a PageSet to its limit, including one page that cannot be made, then looks pages up and
// switches between them.
TEST(PageSet, HoldsUpTo32PagesAndFindsThemByTemplateId) {
    TestWindow owner(400, 300);
    PageSet pages;
    pages.instance = GetModuleHandleA(nullptr);
    pages.dialogWindow = owner.window();
    pages.tabControl =
        CreateWindowExA(0, WC_TABCONTROLA, "", WS_CHILD, 0, 0, 300, 200, owner.window(), nullptr, nullptr, nullptr);
    pages.pageProc = plainPageProc;
    HWND first = pages.addPage(102, "First");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(visible(first));
    RECT area;
    GetWindowRect(first, &area);
    POINT origin = {area.left, area.top};
    ScreenToClient(owner.window(), &origin);
    // The page's place is checked relative to the owner's client area, so it does not matter where
    // the owner is on the screen.
    EXPECT_EQ(origin.x, 10);
    EXPECT_EQ(origin.y, 30);
    // Tab 1 exists from here on without a window, which the lookups below depend on.
    EXPECT_EQ(pages.addPage(9999, "Missing"), nullptr);  // no such template: the tab is counted all the same
    EXPECT_EQ(pages.pageCount, 2);
    // Page 2 has the first page's caption but a template of its own.
    for (int i = 2; i < 32; ++i) EXPECT_NE(pages.addPage(i == 2 ? IDD_SCREEN_PAGE : 102, "First"), nullptr) << i;
    // The 33rd page is refused outright: neither the count nor the tab control changes, unlike
    // with the missing template above.
    EXPECT_EQ(pages.addPage(102, "Too many"), nullptr);
    EXPECT_EQ(pages.pageCount, 32);
    EXPECT_EQ(SendMessageA(pages.tabControl, TCM_GETITEMCOUNT, 0, 0), 32);
    EXPECT_FALSE(visible(pages.pages[2]));

    EXPECT_EQ(pages.findPage(102), first);
    EXPECT_EQ(pages.findPage(IDD_SCREEN_PAGE), pages.pages[2]);
    EXPECT_EQ(pages.findPageIndex(IDD_SCREEN_PAGE), 2);
    EXPECT_EQ(pages.findPageIndex(9999), 1);  // the tab whose page could not be made
    EXPECT_EQ(pages.findPage(9999), nullptr);
    EXPECT_EQ(pages.findPage(4242), nullptr);
    // An unknown id gives index 0, the same as the first page, so only findPage can tell that an
    // id is unknown.
    EXPECT_EQ(pages.findPageIndex(4242), 0);

    pages.selectPage(0);
    pages.selectPage(2);
    EXPECT_FALSE(visible(first));
    EXPECT_TRUE(visible(pages.pages[2]));
    EXPECT_EQ(pages.currentWindow(), pages.pages[2]);
    pages.selectPage(40);  // no such page: the current one is hidden and none shown
    EXPECT_FALSE(visible(pages.pages[2]));
    // The number is kept as given, although it is outside the array. currentWindow answers null
    // for it.
    EXPECT_EQ(pages.currentPage, 40);
    EXPECT_EQ(pages.currentWindow(), nullptr);
}

TEST(PageSet, StartsEmptyBeforeTheDialogSetsItUp) {
    // Built over stale bytes, as an object in reused memory would be.
    alignas(PageSet) unsigned char storage[sizeof(PageSet)];
    // Fills the storage with 0xA5 so that a member the constructor leaves out would keep a value
    // the checks notice.
    std::memset(storage, 0xA5, sizeof storage);
    // Written without parentheses on purpose: with them, members lacking an initializer could be
    // zeroed by the language, which would hide the very thing being tested.
    PageSet* pages = new (storage) PageSet;
    EXPECT_EQ(pages->instance, nullptr);
    EXPECT_EQ(pages->tabControl, nullptr);
    EXPECT_EQ(pages->dialogWindow, nullptr);
    EXPECT_EQ(pages->pages[maxPages - 1], nullptr);
    EXPECT_EQ(pages->pageIds[maxPages - 1], 0);
    EXPECT_STREQ(pages->pageNames[maxPages - 1], "");
    EXPECT_EQ(pages->currentWindow(), nullptr);
    // An object made by placement new is not destroyed on its own, and its storage is a local
    // array that must not be deleted.
    pages->~PageSet();
}

TEST(DialogTools, ATooltipIsMadeOnlyForAControlThatExists) {
    TestWindow owner(200, 100);
    HWND button =
        CreateWindowExA(0, "BUTTON", "", WS_CHILD, 0, 0, 50, 20, owner.window(), HMENU(uintptr_t(7)), nullptr, nullptr);
    // The control is looked up by its id in the parent window: 7 is the button made above, while 8
    // below belongs to nothing and yields null.
    HWND tooltip = attachTooltip(owner.window(), 7, "tip");
    EXPECT_NE(tooltip, nullptr);
    EXPECT_EQ(reinterpret_cast<HWND>(GetWindowLongPtrA(button, GWLP_USERDATA)), tooltip);
    EXPECT_EQ(attachTooltip(owner.window(), 8, "tip"), nullptr);
    DestroyWindow(tooltip);
}

std::vector<HWND> themedWindows;
// Takes the place of the theme call and reports success, noting only the window.
HRESULT WINAPI recordThemedWindow(HWND window, DWORD) {
    themedWindows.push_back(window);
    return S_OK;
}

TEST_F(SettingsDialogTest, TheTabsAndEveryPageTakeTheThemedBackground) {
    // Has to be checked before the replacement, which would put a working function there in any
    // case.
    ASSERT_NE(configOptionalCalls.EnableThemeDialogTexture, nullptr) << "bound when the program started";
    Replaced<decltype(configOptionalCalls.EnableThemeDialogTexture)> theme(configOptionalCalls.EnableThemeDialogTexture,
                                                                           recordThemedWindow);
    // The list is a global, so it is emptied before the dialog opens.
    themedWindows.clear();
    SettingsDialogRun run;
    std::vector<HWND> expected;
    run.run([&] {
        expected = {GetDlgItem(run.dialog(), 1001)};
        for (int page = 0; page < pageCount; ++page) expected.push_back(run.page(page));
    });
    // Sorted because the order of the calls does not matter. Their number does: a window themed
    // twice would fail the comparison with the tab control and its five pages.
    std::sort(themedWindows.begin(), themedWindows.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(themedWindows, expected);
}

// Saves each tab, and the System Info box, as a BMP in screenshots/ for a person
// to look at (the test run turns them into PNGs); at another DPI than 96, the
// DPI ends each name.
TEST_F(SettingsDialogTest, EachTabCanBeSeenOnTheScreen) {
    CreateDirectoryA("screenshots", nullptr);
    const int dpi = systemDpi();
    // At 96 DPI the names end in .bmp, and at 144 in -144dpi.bmp, so pictures taken at different
    // settings do not overwrite each other.
    const std::string suffix = dpi == 96 ? ".bmp" : "-" + std::to_string(dpi) + "dpi.bmp";
    const char* names[] = {"settings", "rules", "music", "misc", "about"};
    SettingsDialogRun run;
    SeenSystemInfo systemInfo;
    run.run([&] {
        // The pictures are copied from the screen, so the dialog is moved to the top left corner
        // and brought to the front, where other windows should not cover it.
        SetWindowPos(run.dialog(), HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE);
        for (int tab = 0; tab < pageCount; ++tab) {
            run.clickTab(tab);
            RedrawWindow(run.dialog(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
            GdiFlush();
            Sleep(100);
            Screenshot shot = captureWindow(run.dialog());
            ASSERT_FALSE(shot.empty()) << names[tab];
            // A blank or unpainted window would show only a few colours, so this catches a picture
            // that is useless although it was taken.
            EXPECT_GT(shot.colourCount(), 8u) << names[tab];
            // The digit counts from 1: tab 0 becomes screenshots\settings-1-settings.bmp.
            std::string path = std::string("screenshots\\settings-") + char('1' + tab) + "-" + names[tab] + suffix;
            EXPECT_TRUE(shot.saveBmp(path)) << path;
        }
        // The rules page again with its list dropped down: the dialog and the list over it.
        run.clickTab(rulesPage);
        RedrawWindow(run.dialog(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        HWND rules = run.control(rulesPage, IDC_RULE);
        SendMessageA(rules, CB_SHOWDROPDOWN, TRUE, 0);
        COMBOBOXINFO combo = {};
        combo.cbSize = sizeof combo;
        // The dropped list is a window of its own, not part of the dialog's area. This call gives
        // its handle.
        GetComboBoxInfo(rules, &combo);
        RedrawWindow(combo.hwndList, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        GdiFlush();
        Sleep(100);
        RECT dialog = {}, list = {}, both = {};
        GetWindowRect(run.dialog(), &dialog);
        GetWindowRect(combo.hwndList, &list);
        // The list may reach below the dialog, so the captured area is the smallest rectangle that
        // holds both.
        UnionRect(&both, &dialog, &list);
        const Screenshot dropped = captureScreen(both.left, both.top, both.right - both.left, both.bottom - both.top);
        // Asked after the capture, so it confirms that the list was still open when the picture
        // was taken.
        EXPECT_TRUE(SendMessageA(rules, CB_GETDROPPEDSTATE, 0, 0)) << "the rule list dropped down";
        // Closed again before the next click, which is meant for another page.
        SendMessageA(rules, CB_SHOWDROPDOWN, FALSE, 0);
        EXPECT_GT(dropped.colourCount(), 8u);
        EXPECT_TRUE(dropped.saveBmp("screenshots\\settings-2-rules-list" + suffix));
        systemInfo = watchSystemInfo([&] { run.click(aboutPage, 1053); });
    });
    // Checked outside the lambda, so a missing box ends the test itself before an empty picture is
    // saved.
    ASSERT_FALSE(systemInfo.shot.empty()) << "no System Info box";
    EXPECT_GT(systemInfo.shot.colourCount(), 4u);
    EXPECT_TRUE(systemInfo.shot.saveBmp("screenshots\\settings-6-system-info" + suffix));
}

}  // namespace
