#include "config/settings_dialog.h"

#include <commctrl.h>

#include <cstdio>

#include "common/byte_string.h"
#include "common/scoped_handles.h"
#include "common/scrambled_text.h"
#include "common/scrambled_texts.h"
#include "common/system_calls.h"
#include "config/dialog_tools.h"
#include "config/music_page.h"
#include "config/screen_page.h"
#include "config/settings_store.h"
#include "saver/run_state.h"
#include "saver/saver_base.h"
#include "sysinfo/report_format.h"
#include "sysinfo/system_info_dialog.h"
#include "sysinfo/system_report.h"

bool dialogInitialized = false;
HWND helpControl = nullptr;

namespace {

constexpr int tabControlId = 1001;
constexpr int versionLabelId = 1054;
constexpr int aboutPageId = 102;
constexpr int aboutTextId = 1054;
constexpr int systemInfoButtonId = 1053;
constexpr int iconId = 100;
constexpr UINT fitToDpiMessage = WM_APP + 1;

HWND tooltipOf(HWND control) { return reinterpret_cast<HWND>(GetWindowLongPtrA(control, GWLP_USERDATA)); }

void raiseContextHelp(HWND currentPage, const HELPINFO* help) {
    HWND control = GetDlgItem(currentPage, help->iCtrlId);
    if (!IsWindow(control)) return;
    HWND tooltip = tooltipOf(control);
    if (!IsWindow(tooltip)) return;
    SendMessageA(tooltip, TTM_SETDELAYTIME, TTDT_INITIAL, 0);
    SendMessageA(tooltip, TTM_SETDELAYTIME, TTDT_RESHOW, 0);
    SendMessageA(tooltip, TTM_ACTIVATE, TRUE, 0);
    helpControl = control;
}

bool endsContextHelp(UINT message, LPARAM lParam) {
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) return true;
    if (message != WM_MOUSEMOVE) return false;
    RECT area = {};
    GetClientRect(helpControl, &area);
    const UINT x = LOWORD(lParam), y = HIWORD(lParam);
    return x >= UINT(area.right) || y >= UINT(area.bottom);
}

// A tooltip raised by context help shows at once until the mouse leaves the
// control or a key is pressed; then it returns to normal hover timing.
void contextHelpStep(HWND currentPage, UINT message, LPARAM lParam) {
    if (message == WM_HELP) {
        if (lParam != 0) raiseContextHelp(currentPage, reinterpret_cast<const HELPINFO*>(lParam));
        return;
    }
    if (helpControl == nullptr || !endsContextHelp(message, lParam)) return;
    HWND tooltip = tooltipOf(helpControl);
    if (IsWindow(helpControl) && IsWindow(tooltip)) {
        SendMessageA(tooltip, TTM_SETDELAYTIME, TTDT_AUTOMATIC, MAKELPARAM(-1, 0));
        SendMessageA(tooltip, TTM_SETDELAYTIME, TTDT_AUTOPOP, 30000);
    }
    helpControl = nullptr;
}

void initializeDialog(SaverBase& saver, HWND dialog) {
    InitCommonControls();
    HICON icon = LoadIconA(appInstance, MAKEINTRESOURCEA(iconId));
    SendMessageA(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageA(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    PostMessageA(dialog, UM_BUILDPAGES, 0, 0);
    dialogInitialized = true;
    PageSet& pageSet = saver.pageSet;
    pageSet.instance = appInstance;
    pageSet.dialogWindow = dialog;
    pageSet.tabControl = GetDlgItem(dialog, tabControlId);
    pageSet.pageProc = settingsDialogProc;
    pageSet.applyTheme(pageSet.tabControl);
}

// The version label stands in the row of the tabs, to their right. At some DPIs
// its template height reaches below the row over the frame of the pages, so it
// takes the height of its text and, where even that would, stands on the frame.
void fitVersionLabel(HWND dialog, HWND tabs) {
    HWND label = GetDlgItem(dialog, versionLabelId);
    RECT area = {};
    GetWindowRect(label, &area);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&area), 2);
    RECT firstTab = {};
    SendMessageA(tabs, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&firstTab));
    MapWindowPoints(tabs, dialog, reinterpret_cast<POINT*>(&firstTab), 2);
    WindowDc dc(label);
    HGDIOBJ previous = SelectObject(dc.get(), reinterpret_cast<HGDIOBJ>(SendMessageA(label, WM_GETFONT, 0, 0)));
    TEXTMETRICA metrics = {};
    GetTextMetricsA(dc.get(), &metrics);
    SelectObject(dc.get(), previous);
    const LONG height = metrics.tmHeight;
    const LONG top = area.top + height <= firstTab.bottom ? area.top : firstTab.bottom - height;
    SetWindowPos(label, nullptr, area.left, top, area.right - area.left, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void fitToDpi(const PageSet& pageSet) {
    for (int32_t index = 0; index < pageSet.pageCount; ++index) pageSet.placePage(pageSet.pages[index]);
    fitVersionLabel(pageSet.dialogWindow, pageSet.tabControl);
}

void setAboutText(HWND aboutPage) {
    char text[1024];
    int length =
        std::snprintf(text, sizeof text, ScrambledText(scrambled::aboutTextFormat).text(), productName, productVersion);
    if (length >= 0 && size_t(length) < sizeof text)
        std::snprintf(text + length, sizeof text - size_t(length), "%s",
                      ScrambledText(scrambled::aboutTextMore).text());
    SetDlgItemTextA(aboutPage, aboutTextId, text);
}

// Runs after the effect has added its own page as page 0.
void buildPages(SaverBase& saver, HWND dialog) {
    PageSet& pageSet = saver.pageSet;
    HWND musicPage = pageSet.addPage(musicPageId, ScrambledText(scrambled::musicTabCaption).text());
    attachMusicPageTooltip(musicPage);
    HWND screenPage = pageSet.addPage(screenPageId, ScrambledText(scrambled::screenTabCaption).text());
    HWND aboutPage = pageSet.addPage(aboutPageId, ScrambledText(scrambled::aboutTabCaption).text());
    attachScreenPageTooltips(screenPage);
    saver.exchangeAllSettings(dialog, false, 0);
    fillComboFromList(screenPage, targetFrameRateListId, frameRateNames, saver.frameRateIndex);
    const int32_t openCount = SettingsStore::addToCounter(dialogOpenCountIndex, 1);
    ByteString caption(productName);
    caption.appendText(ScrambledText(scrambled::dialogCaptionSuffix).text());
    SetWindowTextA(dialog, caption.text());
    setItemTextFormatted(dialog, versionLabelId, ScrambledText(scrambled::versionLabelFormat).text(), productVersion);
    fitVersionLabel(dialog, pageSet.tabControl);
    setAboutText(aboutPage);
    fillMusicPage(saver, musicPage);
    fillScreenPage(saver, screenPage);
    if (softwareRendererCheckDue(openCount)) checkSoftwareRenderer(dialog);
}

void handleCommand(SaverBase& saver, HWND window, int controlId, int notification) {
    if (controlId == IDOK) {
        saver.exchangeAllSettings(window, true, 0);
        EndDialog(window, 1);
    } else if (controlId == IDCANCEL) {
        EndDialog(window, 2);
    } else if (window == saver.pageSet.findPage(screenPageId)) {
        handleScreenPageCommand(saver, window, controlId, notification);
    } else if (window == saver.pageSet.findPage(musicPageId)) {
        handleMusicPageCommand(saver, window, controlId);
    } else if (window == saver.pageSet.findPage(aboutPageId) && controlId == systemInfoButtonId &&
               notification == BN_CLICKED) {
        showSystemInfo(window);
    }
}

// The page that holds the control a command names, when the command came to
// another window: the dialog manager sends Enter on a page's focused button to
// the main dialog, and the page must handle it as it handles the button's click.
HWND pageHoldingSender(const PageSet& pageSet, HWND window, LPARAM lParam) {
    if (lParam == 0) return nullptr;
    HWND holder = GetParent(reinterpret_cast<HWND>(lParam));
    if (holder == nullptr || holder == window || !pageSet.isPage(holder)) return nullptr;
    return holder;
}

// Takes back the hand cursor of a colour swatch once the mouse has left it.
void restoreArrowCursor() {
    HCURSOR cursor = GetCursor();
    HCURSOR arrow = LoadCursor(nullptr, IDC_ARROW);
    if (cursor != LoadCursor(nullptr, IDC_HELP) && cursor != arrow) SetCursor(arrow);
}

// The dialog's own handling between the effect's two looks at the message.
INT_PTR dispatchSettingsMessage(SaverBase& saver, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (saver.beforeDialogMessage(window, message, wParam, lParam) == 1) return 0;
    switch (message) {
        case WM_INITDIALOG:
            if (!dialogInitialized) initializeDialog(saver, window);
            break;
        case WM_COMMAND:
            if (HWND page = pageHoldingSender(saver.pageSet, window, lParam))
                SendMessageA(page, WM_COMMAND, wParam, lParam);
            else
                handleCommand(saver, window, LOWORD(wParam), HIWORD(wParam));
            break;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
            restoreArrowCursor();
            break;
        case UM_BUILDPAGES:
            buildPages(saver, window);
            break;
        case WM_DPICHANGED:
            // The system lays the dialog out for the new monitor's DPI after this
            // message; what is not in its template follows once it has.
            if (window == saver.pageSet.dialogWindow) PostMessageA(window, fitToDpiMessage, 0, 0);
            break;
        case fitToDpiMessage:
            fitToDpi(saver.pageSet);
            break;
    }
    return saver.afterDialogMessage(window, message, wParam, lParam);
}

}  // namespace

INT_PTR CALLBACK settingsDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return theSaver != nullptr ? theSaver->handleSettingsMessage(window, message, wParam, lParam) : FALSE;
}

INT_PTR SaverBase::handleSettingsMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    contextHelpStep(pageSet.currentWindow(), message, lParam);
    if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == UINT(TCN_SELCHANGE)) {
        HWND tabs = reinterpret_cast<const NMHDR*>(lParam)->hwndFrom;
        pageSet.selectPage(int32_t(SendMessageA(tabs, TCM_GETCURSEL, 0, 0)));
    }
    if (message != WM_PAINT) return dispatchSettingsMessage(*this, window, message, wParam, lParam);
    // The pages paint into the device context of this paint.
    PaintDc paint(window);
    dialogPaintDc = paint.get();
    const INT_PTR result = dispatchSettingsMessage(*this, window, message, wParam, lParam);
    dialogPaintDc = nullptr;
    return result;
}
