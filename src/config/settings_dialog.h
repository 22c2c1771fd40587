#pragma once
// The tabbed settings dialog (resource 2003): the effect's pages first, then the
// music, screen options and about pages. The dialog and its pages share one
// dialog procedure, which finds the SettingsDialog in DWLP_USER. The pages edit
// the settings in memory; whoever opened the dialog saves them when it returns
// IDOK.

#include <windows.h>

#include "common/bounded_list.h"
#include "config/page_set.h"
#include "saver/saver_settings.h"

// Posted by the dialog to itself once, to build its pages.
constexpr UINT UM_BUILDPAGES = WM_USER + 172;

// A message of the dialog or one of its pages, as the effect's page sees it.
struct DialogMessage {
    HWND window;  // the dialog or the page it came to
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    HWND page;       // the effect's page that sees it; null before the pages are built
    bool pageShown;  // that page's tab is the selected one
    HDC paintDc;     // the dialog's paint while it handles WM_PAINT, else null
};

// What the effect adds to the dialog: pages of its own, made from their templates
// before the dialog's pages; the first is selected first.
class EffectPage {
public:
    virtual ~EffectPage() = default;
    virtual int templateId() const = 0;
    virtual const char* caption() const = 0;
    // The page exists and the settings are loaded: show them.
    virtual void fill(HWND page) = 0;
    // Every message of the dialog's windows, after the dialog's own handling; the
    // first nonzero answer of the effect's pages is the dialog procedure's.
    virtual INT_PTR handleMessage(const DialogMessage& message) = 0;
};
using EffectPages = BoundedList<EffectPage*, 4>;

class SettingsDialog {
public:
    SettingsDialog(HINSTANCE instance, SaverSettings& settings, const EffectPages& effectPages)
        : instance_(instance), settings_(settings), effectPages_(effectPages) {}
    SettingsDialog(const SettingsDialog&) = delete;
    SettingsDialog& operator=(const SettingsDialog&) = delete;

    // Shows the dialog until the user closes it: IDOK or IDCANCEL, or -1 when it
    // cannot be made.
    INT_PTR run(HWND owner);

    // What tests look at.
    const PageSet& pages() const { return pageSet_; }
    HWND helpControl() const { return helpControl_; }

private:
    static INT_PTR CALLBACK dialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR handleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void initialize(HWND dialog);
    void buildPages(HWND dialog);
    void handleCommand(HWND window, int controlId, int notification);
    void contextHelpStep(UINT message, LPARAM lParam);

    HINSTANCE instance_;
    SaverSettings& settings_;
    EffectPages effectPages_;
    PageSet pageSet_;
    HDC paintDc_ = nullptr;       // while the dialog handles WM_PAINT
    HWND helpControl_ = nullptr;  // the control whose tooltip context help has raised
};
