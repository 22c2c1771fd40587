/*
 * Carries the screen options between the settings and the page's controls. fillScreenPage sets the
 * check boxes, then the resolution list, then the depth and refresh lists, which depend on the
 * resolution in the settings. handleScreenPageCommand writes a change to the settings at once and
 * refills the lists that hang on it. Refilling the details sends commands back to the page, so the
 * same handler stores the depth and rate that the lists ended up with. The target frame-rate list
 * is filled separately, through fillComboFromList.
 */
#include "config/screen_page.h"

#include "common/resource_ids.h"
#include "config/config_calls.h"
#include "config/dialog_tools.h"
#include "config/display_mode_lists.h"
#include "saver/saver_settings.h"

// Both the enumeration and the reading of the desktop's mode go through this pointer, so replacing
// it redirects the two together.
DisplayModeCalls displayModeCalls = {EnumDisplaySettingsA};

// The settings store the position in this list, not the rate: 3 stands for "60 fps". Reordering or
// inserting entries changes what a stored index means.
const char* const frameRateNames[] = {"10 fps", "20 fps", "30 fps", "60 fps", "100 fps", "Infinite", nullptr};

namespace {

// The driver's mode with that number (ENUM_CURRENT_SETTINGS: the desktop's).
bool readDisplayMode(DWORD number, DisplayModeRecord& mode) {
    DEVMODEA record = {};
    // EnumDisplaySettings requires the structure's size to be set before the call.
    record.dmSize = sizeof record;
    if (!displayModeCalls.enumDisplaySettings(nullptr, number, &record)) return false;
    mode.width = int32_t(record.dmPelsWidth);
    mode.height = int32_t(record.dmPelsHeight);
    mode.bits = int32_t(record.dmBitsPerPel);
    mode.refresh = int32_t(record.dmDisplayFrequency);
    return true;
}

// A negative index must not get through: -1 as a DWORD is ENUM_CURRENT_SETTINGS and would return
// the desktop's mode instead of ending the list.
bool driverModes(int32_t index, DisplayModeRecord& mode) { return index >= 0 && readDisplayMode(DWORD(index), mode); }

void addComboText(HWND page, int controlId, const char* text) {
    SendDlgItemMessageA(page, controlId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

void showChoices(HWND page, int controlId, const ChoiceList& list) {
    SendDlgItemMessageA(page, controlId, CB_RESETCONTENT, 0, 0);
    for (int32_t index = 0; index < list.count(); ++index) addComboText(page, controlId, list.entry(index));
    // A selection of -1 clears the control's selection.
    SendDlgItemMessageA(page, controlId, CB_SETCURSEL, WPARAM(list.selection), 0);
}

// The text of the selected entry; false when nothing is selected.
bool selectedText(HWND page, int controlId, char (&text)[256]) {
    LRESULT selection = SendDlgItemMessageA(page, controlId, CB_GETCURSEL, 0, 0);
    if (selection == CB_ERR) return false;
    LRESULT length = SendDlgItemMessageA(page, controlId, CB_GETLBTEXTLEN, WPARAM(selection), 0);
    // The length leaves out the NUL, so 255 characters are the most that fit. CB_GETLBTEXT takes
    // no buffer size, which makes this check necessary before it.
    if (length == CB_ERR || length >= LRESULT(sizeof text)) return false;
    return SendDlgItemMessageA(page, controlId, CB_GETLBTEXT, WPARAM(selection), reinterpret_cast<LPARAM>(text)) !=
           CB_ERR;
}

void readModeNumber(HWND page, int controlId, int32_t& setting) {
    char text[256];
    // With nothing selected, or a text that does not start with a number, the setting keeps its
    // value.
    if (selectedText(page, controlId, text)) parseModeNumber(text, setting);
}

// One mapping serves both directions: filling reads through the pointer and the command handler
// writes through it. Null tells the handler that the control is not one of these check boxes.
int32_t* checkBoxSetting(SaverSettings& settings, int controlId) {
    switch (controlId) {
        case IDC_POWER_DOWN:
            return &settings.supportPowerDown;
        case IDC_SHOW_FRAME_RATE:
            return &settings.showFrameRate;
        case IDC_SHOW_DATE_TIME:
            return &settings.showDateTime;
        case IDC_BLEND_ON_OPEN:
            return &settings.blendOnOpen;
        case IDC_ESCAPE_ONLY:
            return &settings.escapeOnly;
        case IDC_BLEND_ON_CLOSE:
            return &settings.blendOnClose;
        case IDC_USE_DISPLAY_MODE:
            return &settings.useDisplayMode;
        default:
            return nullptr;
    }
}

}  // namespace

void fillComboFromList(HWND page, int controlId, const char* const* texts, int32_t selection) {
    SendDlgItemMessageA(page, controlId, CB_RESETCONTENT, 0, 0);
    if (texts == nullptr) return;
    for (; *texts != nullptr; ++texts) addComboText(page, controlId, *texts);
    SendDlgItemMessageA(page, controlId, CB_SETCURSEL, WPARAM(selection), 0);
}

void attachScreenPageTooltips(HWND page) {
    const TooltipText tips[] = {
        {IDC_SHOW_FRAME_RATE, "Shows how many frames are drawn each second."},
        {IDC_POWER_DOWN,
         "If checked the display may power down while the screensaver runs, as set in the power options. Drawing "
         "stops until it wakes up."},
        {IDC_USE_DISPLAY_MODE,
         "If checked the screen switches to the resolution, refresh rate and color depth chosen below while the "
         "screensaver runs, and back when it ends. If not checked the current screen settings are used."},
        {IDC_RESOLUTION, "The screen resolution to use while the screensaver runs."},
        {IDC_REFRESH_RATE,
         "The refresh rate to use with the chosen resolution. Only rates that the display driver lists for that "
         "resolution are shown."},
        {IDC_COLOR_DEPTH, "The number of bits per pixel to use with the chosen resolution."},
        {IDC_SHOW_DATE_TIME, "Shows the current date and time on the screen."},
        {IDC_BLEND_ON_OPEN, "If checked the screensaver fades in slowly over the desktop when it starts."},
        {IDC_BLEND_ON_CLOSE, "If checked the screensaver fades out when it closes."},
        {IDC_ESCAPE_ONLY, "If checked only the Escape key closes the screensaver; the mouse and other keys do not."},
        {IDC_TARGET_FRAME_RATE, "The most frames drawn each second. Lower rates use less processor time."},
    };
    attachTooltips(page, tips);
}

void fillScreenPage(SaverSettings& settings, HWND page) {
    const int checkBoxes[] = {IDC_POWER_DOWN,    IDC_SHOW_FRAME_RATE, IDC_USE_DISPLAY_MODE, IDC_SHOW_DATE_TIME,
                              IDC_BLEND_ON_OPEN, IDC_BLEND_ON_CLOSE,  IDC_ESCAPE_ONLY};
    // The pointer is used without a test, so each id in checkBoxes needs a case in
    // checkBoxSetting.
    for (int controlId : checkBoxes) setCheck(page, controlId, *checkBoxSetting(settings, controlId));
    // Fading out is not offered: whatever was stored, the dialog saves it off.
    settings.blendOnClose = 0;
    ShowWindow(GetDlgItem(page, IDC_BLEND_ON_CLOSE), SW_HIDE);
    // The resolution list goes first because it may replace the stored width and height with the
    // desktop's, and the details are filtered by those.
    fillResolutionList(settings, page);
    fillModeDetails(settings, page);
}

void fillResolutionList(SaverSettings& settings, HWND page) {
    SendDlgItemMessageA(page, IDC_RESOLUTION, CB_RESETCONTENT, 0, 0);
    const int modeLists[] = {IDC_RESOLUTION, IDC_COLOR_DEPTH, IDC_REFRESH_RATE};
    for (int controlId : modeLists) EnableWindow(GetDlgItem(page, controlId), settings.useDisplayMode == 1);
    // This overwrites the stored mode, not just the display: with the option off, a stored 800 x
    // 600 becomes 1920 x 1080 on such a desktop. If the desktop's mode cannot be read, the stored
    // values stay.
    if (followsDesktopMode(settings.useDisplayMode, settings.displayWidth, settings.displayHeight)) {
        DisplayModeRecord desktop;
        if (readDisplayMode(ENUM_CURRENT_SETTINGS, desktop)) {
            settings.displayWidth = desktop.width;
            settings.displayHeight = desktop.height;
            settings.displayBits = desktop.bits;
            settings.displayRefresh = desktop.refresh;
        }
    }
    showChoices(page, IDC_RESOLUTION, resolutionChoices(driverModes, settings.displayWidth, settings.displayHeight));
}

// The page must already be in the dialog's page set, since the commands sent at the end reach the
// handler only through the dialog procedure's page lookup.
void fillModeDetails(SaverSettings& settings, HWND page) {
    ModeDetailChoices lists = modeDetailChoices(driverModes, settings.displayWidth, settings.displayHeight,
                                                settings.displayBits, settings.displayRefresh);
    // The last depth is the selected one: with 16 and 32 bits listed and 16 stored, 32 is selected
    // here and the command below stores it in displayBits.
    showChoices(page, IDC_COLOR_DEPTH, lists.depths);
    showChoices(page, IDC_REFRESH_RATE, lists.refreshRates);
    // Read both settings back from the lists, as a user's choice would.
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_COLOR_DEPTH, CBN_SELCHANGE), 0);
    // When the stored rate is not in the list, nothing is selected and displayRefresh is left
    // alone.
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(IDC_REFRESH_RATE, CBN_SELCHANGE), 0);
}

void handleScreenPageCommand(SaverSettings& settings, HWND page, int controlId, int notification) {
    if (int32_t* setting = checkBoxSetting(settings, controlId)) {
        *setting = readCheck(page, controlId);
        // Switching the option changes which mode the settings hold and whether the lists are
        // enabled, so all three are rebuilt in the same order as in fillScreenPage.
        if (controlId == IDC_USE_DISPLAY_MODE) {
            fillResolutionList(settings, page);
            fillModeDetails(settings, page);
        }
        return;
    }
    if (controlId == IDC_TARGET_FRAME_RATE) {
        // This stands before the CBN_SELCHANGE test, so any notification of the list copies its
        // present position; with nothing selected that is CB_ERR, -1.
        settings.frameRateIndex = int32_t(SendDlgItemMessageA(page, IDC_TARGET_FRAME_RATE, CB_GETCURSEL, 0, 0));
        return;
    }
    // CB_SETCURSEL does not raise CBN_SELCHANGE. Filling a list therefore does not come back here
    // by itself, and fillModeDetails has to send the command.
    if (notification != CBN_SELCHANGE) return;
    char text[256];
    switch (controlId) {
        case IDC_RESOLUTION:
            if (!selectedText(page, IDC_RESOLUTION, text)) return;
            // Width and height must be stored before the details are refilled, because only modes
            // of exactly that size are listed: "1280 x 720 pixels" stores 1280 and 720.
            parseResolution(text, settings.displayWidth, settings.displayHeight);
            fillModeDetails(settings, page);
            break;
        case IDC_REFRESH_RATE:
            readModeNumber(page, IDC_REFRESH_RATE, settings.displayRefresh);
            break;
        case IDC_COLOR_DEPTH:
            readModeNumber(page, IDC_COLOR_DEPTH, settings.displayBits);
            break;
    }
}
