#include "config/settings_dialog.h"

#include <commctrl.h>

#include <cstdio>

#include "common/byte_string.h"
#include "common/resource_ids.h"
#include "common/scoped_handles.h"
#include "config/dialog_placement.h"
#include "config/dialog_tools.h"
#include "config/music_page.h"
#include "config/screen_page.h"
#include "config/settings_store.h"
#include "saver/product.h"
#include "sysinfo/report_format.h"
#include "sysinfo/system_info_dialog.h"
#include "sysinfo/system_report.h"

namespace {

constexpr UINT fitToDpiMessage = WM_APP + 1;

// Raises the tooltip of the control that context help asked about; that control,
// or null when it has no tooltip.
HWND raiseContextHelp(HWND currentPage, const HELPINFO* help) {
    HWND control = GetDlgItem(currentPage, help->iCtrlId);
    if (!IsWindow(control)) return nullptr;
    HWND tooltip = tooltipOf(control);
    if (!IsWindow(tooltip)) return nullptr;
    SendMessageA(tooltip, TTM_SETDELAYTIME, TTDT_INITIAL, 0);
    SendMessageA(tooltip, TTM_SETDELAYTIME, TTDT_RESHOW, 0);
    SendMessageA(tooltip, TTM_ACTIVATE, TRUE, 0);
    return control;
}

bool endsContextHelp(HWND helpControl, UINT message, LPARAM lParam) {
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) return true;
    if (message != WM_MOUSEMOVE) return false;
    RECT area = {};
    GetClientRect(helpControl, &area);
    const UINT x = LOWORD(lParam), y = HIWORD(lParam);
    return x >= UINT(area.right) || y >= UINT(area.bottom);
}

void lowerContextHelp(HWND helpControl) {
    HWND tooltip = tooltipOf(helpControl);
    if (!IsWindow(helpControl) || !IsWindow(tooltip)) return;
    SendMessageA(tooltip, TTM_SETDELAYTIME, TTDT_AUTOMATIC, MAKELPARAM(-1, 0));
    SendMessageA(tooltip, TTM_SETDELAYTIME, TTDT_AUTOPOP, 30000);
}

// The version label stands in the row of the tabs, to their right. At some DPIs
// its template height reaches below the row over the frame of the pages, so it
// takes the height of its text and, where even that would, stands on the frame.
void fitVersionLabel(HWND dialog, HWND tabs) {
    HWND label = GetDlgItem(dialog, IDC_VERSION_LABEL);
    RECT area = {};
    GetWindowRect(label, &area);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&area), 2);
    RECT firstTab = {};
    SendMessageA(tabs, TCM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&firstTab));
    MapWindowPoints(tabs, dialog, reinterpret_cast<POINT*>(&firstTab), 2);
    TEXTMETRICA metrics = {};
    {
        WindowDc dc(label);
        SelectedObject font(dc.get(), reinterpret_cast<HGDIOBJ>(SendMessageA(label, WM_GETFONT, 0, 0)));
        GetTextMetricsA(dc.get(), &metrics);
    }
    const LONG height = metrics.tmHeight;
    const LONG top = area.top + height <= firstTab.bottom ? area.top : firstTab.bottom - height;
    SetWindowPos(label, nullptr, area.left, top, area.right - area.left, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void fitToDpi(const PageSet& pageSet) {
    for (int32_t index = 0; index < pageSet.pageCount; ++index) {
        pageSet.placePage(pageSet.pages[index]);
        refreshTooltips(pageSet.pages[index]);
    }
    fitVersionLabel(pageSet.dialogWindow, pageSet.tabControl);
}

void setAboutText(HWND aboutPage) {
    setItemTextFormatted(aboutPage, IDC_ABOUT_TEXT,
                         "%s %.1f\r\n\r\nA game of life whose cells age and change color as they grow older. The "
                         "classic rules decide birth and death; a fifth rule lets every cell older than 60 generations "
                         "die and leave one child for each of its neighbors, so the colony keeps evolving instead of "
                         "dying out.\r\n\r\nCopyright (C) Velquor. All rights reserved.",
                         productName, productVersion);
}

void attachAboutPageTooltips(HWND aboutPage) {
    const TooltipText tips[] = {
        {IDC_SYSTEM_INFO,
         "Shows the Windows version, processor, memory, display mode and OpenGL driver of this computer."},
    };
    attachTooltips(aboutPage, tips);
}

PixelRect pixelRect(const RECT& area) { return {area.left, area.top, area.right, area.bottom}; }

// Centred on its owner when it has one that shows, else in the work area of the
// monitor under the cursor; in either case inside that monitor's work area.
void placeInView(HWND dialog) {
    HWND owner = GetWindow(dialog, GW_OWNER);
    const bool ownerShows = owner != nullptr && IsWindowVisible(owner) && !IsIconic(owner);
    POINT cursor = {0, 0};
    GetCursorPos(&cursor);
    HMONITOR monitor = ownerShows ? MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST)
                                  : MonitorFromPoint(cursor, MONITOR_DEFAULTTONEAREST);
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoA(monitor, &info)) return;
    RECT ownerArea = {};
    if (ownerShows) GetWindowRect(owner, &ownerArea);
    RECT own = {};
    GetWindowRect(dialog, &own);
    const PixelRect workArea = pixelRect(info.rcWork);
    const PixelRect placed =
        placeDialog(own.right - own.left, own.bottom - own.top, ownerShows ? pixelRect(ownerArea) : workArea, workArea);
    SetWindowPos(dialog, nullptr, placed.left, placed.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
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

}  // namespace

INT_PTR SettingsDialog::run(HWND owner) {
    return DialogBoxParamA(instance_, MAKEINTRESOURCEA(IDD_SETTINGS), owner, dialogProc,
                           reinterpret_cast<LPARAM>(this));
}

INT_PTR CALLBACK SettingsDialog::dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The dialog and each page receive the object with WM_INITDIALOG; the few
    // messages before it go unanswered.
    if (message == WM_INITDIALOG) SetWindowLongPtrA(window, DWLP_USER, lParam);
    auto* dialog = reinterpret_cast<SettingsDialog*>(GetWindowLongPtrA(window, DWLP_USER));
    return dialog != nullptr ? dialog->handleMessage(window, message, wParam, lParam) : FALSE;
}

INT_PTR SettingsDialog::handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    contextHelpStep(message, lParam);
    if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == UINT(TCN_SELCHANGE)) {
        HWND tabs = reinterpret_cast<const NMHDR*>(lParam)->hwndFrom;
        pageSet_.selectPage(int32_t(SendMessageA(tabs, TCM_GETCURSEL, 0, 0)));
    }
    if (message != WM_PAINT) return dispatch(window, message, wParam, lParam);
    // The pages paint into the device context of this paint.
    PaintDc paint(window);
    paintDc_ = paint.get();
    const INT_PTR result = dispatch(window, message, wParam, lParam);
    paintDc_ = nullptr;
    return result;
}

// The dialog's own handling, then the effect's page's, whose answer counts.
INT_PTR SettingsDialog::dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            // The first is the dialog's own; each page's comes while it is added.
            if (pageSet_.dialogWindow == nullptr) initialize(window);
            break;
        case WM_COMMAND:
            if (HWND page = pageHoldingSender(pageSet_, window, lParam))
                SendMessageA(page, WM_COMMAND, wParam, lParam);
            else
                handleCommand(window, LOWORD(wParam), HIWORD(wParam));
            break;
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
            restoreArrowCursor();
            break;
        case UM_BUILDPAGES:
            buildPages(window);
            break;
        case WM_DPICHANGED:
            // The system lays the dialog out for the new monitor's DPI after this
            // message; what is not in its template follows once it has.
            if (window == pageSet_.dialogWindow) PostMessageA(window, fitToDpiMessage, 0, 0);
            break;
        case fitToDpiMessage:
            fitToDpi(pageSet_);
            break;
    }
    INT_PTR answer = 0;
    for (EffectPage* effectPage : effectPages_) {
        const int pageId = effectPage->templateId();
        const DialogMessage seen = {window,
                                    message,
                                    wParam,
                                    lParam,
                                    pageSet_.findPage(pageId),
                                    pageSet_.findPageIndex(pageId) == pageSet_.currentPage,
                                    paintDc_};
        const INT_PTR pageAnswer = effectPage->handleMessage(seen);
        if (answer == 0) answer = pageAnswer;
    }
    return answer;
}

// A tooltip raised by context help shows at once until the mouse leaves the
// control or a key is pressed; then it returns to normal hover timing.
void SettingsDialog::contextHelpStep(UINT message, LPARAM lParam) {
    if (message == WM_HELP) {
        if (lParam == 0) return;
        HWND raised = raiseContextHelp(pageSet_.currentWindow(), reinterpret_cast<const HELPINFO*>(lParam));
        if (raised != nullptr) helpControl_ = raised;
        return;
    }
    if (helpControl_ == nullptr || !endsContextHelp(helpControl_, message, lParam)) return;
    lowerContextHelp(helpControl_);
    helpControl_ = nullptr;
}

void SettingsDialog::initialize(HWND dialog) {
    InitCommonControls();
    HICON icon = LoadIconA(instance_, MAKEINTRESOURCEA(IDI_SAVER));
    SendMessageA(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageA(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    PostMessageA(dialog, UM_BUILDPAGES, 0, 0);
    pageSet_.instance = instance_;
    pageSet_.dialogWindow = dialog;
    pageSet_.tabControl = GetDlgItem(dialog, IDC_TABS);
    pageSet_.pageProc = dialogProc;
    pageSet_.pageParam = reinterpret_cast<LPARAM>(this);
    pageSet_.applyTheme(pageSet_.tabControl);
    placeInView(dialog);
}

// The effect's pages come first, the first of them shown; the settings are loaded
// already.
void SettingsDialog::buildPages(HWND dialog) {
    for (EffectPage* effectPage : effectPages_) pageSet_.addPage(effectPage->templateId(), effectPage->caption());
    pageSet_.selectPage(0);
    HWND musicPage = pageSet_.addPage(IDD_MUSIC_PAGE, "Music");
    attachMusicPageTooltips(musicPage);
    HWND screenPage = pageSet_.addPage(IDD_SCREEN_PAGE, "Misc");
    HWND aboutPage = pageSet_.addPage(IDD_ABOUT_PAGE, "About");
    attachScreenPageTooltips(screenPage);
    attachAboutPageTooltips(aboutPage);
    fillComboFromList(screenPage, IDC_TARGET_FRAME_RATE, frameRateNames, settings_.frameRateIndex);
    const int32_t openCount = SettingsStore::addToCounter(dialogOpenCountIndex, 1);
    ByteString caption(productName);
    caption.appendText(" Settings");
    SetWindowTextA(dialog, caption.text());
    setItemTextFormatted(dialog, IDC_VERSION_LABEL, "Version %.1f", productVersion);
    fitVersionLabel(dialog, pageSet_.tabControl);
    setAboutText(aboutPage);
    fillMusicPage(settings_, musicPage);
    fillScreenPage(settings_, screenPage);
    if (softwareRendererCheckDue(openCount)) checkSoftwareRenderer(dialog);
    for (EffectPage* effectPage : effectPages_) effectPage->fill(pageSet_.findPage(effectPage->templateId()));
}

void SettingsDialog::handleCommand(HWND window, int controlId, int notification) {
    if (controlId == IDOK || controlId == IDCANCEL) {
        EndDialog(window, controlId);
    } else if (window == pageSet_.findPage(IDD_SCREEN_PAGE)) {
        handleScreenPageCommand(settings_, window, controlId, notification);
    } else if (window == pageSet_.findPage(IDD_MUSIC_PAGE)) {
        handleMusicPageCommand(settings_, window, controlId);
    } else if (window == pageSet_.findPage(IDD_ABOUT_PAGE) && controlId == IDC_SYSTEM_INFO &&
               notification == BN_CLICKED) {
        showSystemInfo(window);
    }
}
