#include "config/screen_page.h"

#include "common/scrambled_text.h"
#include "common/scrambled_texts.h"
#include "common/system_calls.h"
#include "config/dialog_tools.h"
#include "config/display_mode_lists.h"
#include "saver/saver_settings.h"

DisplayModeCalls displayModeCalls = {EnumDisplaySettingsA};

const char* const frameRateNames[] = {"10 fps", "20 fps", "30 fps", "60 fps", "100 fps", "Infinite", nullptr};

namespace {

enum ControlId {
    powerDownBox = 1002,
    frameRateBox = 1003,
    dateTimeBox = 1004,
    blendOnOpenBox = 1006,
    escapeOnlyBox = 1007,
    blendOnCloseBox = 1008,
    resolutionList = 1022,
    refreshRateList = 1023,
    colorDepthList = 1024,
    displayModeBox = 1070,
    targetFrameRateList = targetFrameRateListId,
};

// The driver's mode with that number (ENUM_CURRENT_SETTINGS: the desktop's).
bool readDisplayMode(DWORD number, DisplayModeRecord& mode) {
    DEVMODEA record = {};
    record.dmSize = sizeof record;
    if (!displayModeCalls.enumDisplaySettings(nullptr, number, &record)) return false;
    mode.width = int32_t(record.dmPelsWidth);
    mode.height = int32_t(record.dmPelsHeight);
    mode.bits = int32_t(record.dmBitsPerPel);
    mode.refresh = int32_t(record.dmDisplayFrequency);
    return true;
}

bool driverModes(int32_t index, DisplayModeRecord& mode) { return index >= 0 && readDisplayMode(DWORD(index), mode); }

void addComboText(HWND page, int controlId, const char* text) {
    SendDlgItemMessageA(page, controlId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

void showChoices(HWND page, int controlId, const ChoiceList& list) {
    SendDlgItemMessageA(page, controlId, CB_RESETCONTENT, 0, 0);
    for (int32_t index = 0; index < list.count(); ++index) addComboText(page, controlId, list.entry(index));
    SendDlgItemMessageA(page, controlId, CB_SETCURSEL, WPARAM(list.selection), 0);
}

// The text of the selected entry; false when nothing is selected.
bool selectedText(HWND page, int controlId, char (&text)[256]) {
    LRESULT selection = SendDlgItemMessageA(page, controlId, CB_GETCURSEL, 0, 0);
    if (selection == CB_ERR) return false;
    LRESULT length = SendDlgItemMessageA(page, controlId, CB_GETLBTEXTLEN, WPARAM(selection), 0);
    if (length == CB_ERR || length >= LRESULT(sizeof text)) return false;
    return SendDlgItemMessageA(page, controlId, CB_GETLBTEXT, WPARAM(selection), reinterpret_cast<LPARAM>(text)) !=
           CB_ERR;
}

void readModeNumber(HWND page, int controlId, int32_t& setting) {
    char text[256];
    if (selectedText(page, controlId, text)) parseModeNumber(text, setting);
}

int32_t* checkBoxSetting(SaverSettings& settings, int controlId) {
    switch (controlId) {
        case powerDownBox:
            return &settings.supportPowerDown;
        case frameRateBox:
            return &settings.showFrameRate;
        case dateTimeBox:
            return &settings.showDateTime;
        case blendOnOpenBox:
            return &settings.blendOnOpen;
        case escapeOnlyBox:
            return &settings.escapeOnly;
        case blendOnCloseBox:
            return &settings.blendOnClose;
        case displayModeBox:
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
    const struct {
        int controlId;
        const char* encodedText;
    } tips[] = {
        {frameRateBox, scrambled::frameRateTip},
        {powerDownBox, scrambled::powerDownTip},
        {displayModeBox, scrambled::displayModeTip},
        {resolutionList, scrambled::resolutionTip},
        {refreshRateList, scrambled::refreshRateTip},
        {colorDepthList, scrambled::colorDepthTip},
        {dateTimeBox, scrambled::dateTimeTip},
        {blendOnOpenBox, scrambled::blendOnOpenTip},
        {blendOnCloseBox, scrambled::blendOnCloseTip},
        {escapeOnlyBox, scrambled::escapeOnlyTip},
        {targetFrameRateList, scrambled::targetFrameRateTip},
    };
    for (const auto& tip : tips) attachTooltip(page, tip.controlId, ScrambledText(tip.encodedText).text());
}

void fillScreenPage(SaverSettings& settings, HWND page) {
    const int checkBoxes[] = {powerDownBox,   frameRateBox,    displayModeBox, dateTimeBox,
                              blendOnOpenBox, blendOnCloseBox, escapeOnlyBox};
    for (int controlId : checkBoxes) setCheck(page, controlId, *checkBoxSetting(settings, controlId));
    // Fading out is not offered: whatever was stored, the dialog saves it off.
    settings.blendOnClose = 0;
    ShowWindow(GetDlgItem(page, blendOnCloseBox), SW_HIDE);
    fillResolutionList(settings, page);
    fillModeDetails(settings, page);
}

void fillResolutionList(SaverSettings& settings, HWND page) {
    SendDlgItemMessageA(page, resolutionList, CB_RESETCONTENT, 0, 0);
    const int modeLists[] = {resolutionList, colorDepthList, refreshRateList};
    for (int controlId : modeLists) EnableWindow(GetDlgItem(page, controlId), settings.useDisplayMode == 1);
    if (followsDesktopMode(settings.useDisplayMode, settings.displayWidth, settings.displayHeight)) {
        DisplayModeRecord desktop;
        if (readDisplayMode(ENUM_CURRENT_SETTINGS, desktop)) {
            settings.displayWidth = desktop.width;
            settings.displayHeight = desktop.height;
            settings.displayBits = desktop.bits;
            settings.displayRefresh = desktop.refresh;
        }
    }
    showChoices(page, resolutionList, resolutionChoices(driverModes, settings.displayWidth, settings.displayHeight));
}

void fillModeDetails(SaverSettings& settings, HWND page) {
    ModeDetailChoices lists = modeDetailChoices(driverModes, settings.displayWidth, settings.displayHeight,
                                                settings.displayBits, settings.displayRefresh);
    showChoices(page, colorDepthList, lists.depths);
    showChoices(page, refreshRateList, lists.refreshRates);
    // Read both settings back from the lists, as a user's choice would.
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(colorDepthList, CBN_SELCHANGE), 0);
    SendMessageA(page, WM_COMMAND, MAKEWPARAM(refreshRateList, CBN_SELCHANGE), 0);
}

void handleScreenPageCommand(SaverSettings& settings, HWND page, int controlId, int notification) {
    if (int32_t* setting = checkBoxSetting(settings, controlId)) {
        *setting = readCheck(page, controlId);
        if (controlId == displayModeBox) {
            fillResolutionList(settings, page);
            fillModeDetails(settings, page);
        }
        return;
    }
    if (controlId == targetFrameRateList) {
        settings.frameRateIndex = int32_t(SendDlgItemMessageA(page, targetFrameRateList, CB_GETCURSEL, 0, 0));
        return;
    }
    if (notification != CBN_SELCHANGE) return;
    char text[256];
    switch (controlId) {
        case resolutionList:
            if (!selectedText(page, resolutionList, text)) return;
            parseResolution(text, settings.displayWidth, settings.displayHeight);
            fillModeDetails(settings, page);
            break;
        case refreshRateList:
            readModeNumber(page, refreshRateList, settings.displayRefresh);
            break;
        case colorDepthList:
            readModeNumber(page, colorDepthList, settings.displayBits);
            break;
    }
}
