#pragma once
// Opens the real settings dialog modally as the Configure mode does, over the
// settings of a fresh Saver, lets a test drive it from inside the dialog's own
// message loop once its pages are built, and returns the dialog's result.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "config/settings_dialog.h"
#include "host/saver.h"

class SettingsDialogRun {
public:
    SettingsDialogRun();
    ~SettingsDialogRun();
    SettingsDialogRun(const SettingsDialogRun&) = delete;
    SettingsDialogRun& operator=(const SettingsDialogRun&) = delete;

    // Runs the dialog, owned by owner; after drive, clicks the button closeWith
    // (IDOK or IDCANCEL) unless it is 0. Returns the dialog's result, -2 when its
    // pages never came.
    INT_PTR run(const std::function<void()>& drive, int closeWith = IDCANCEL, HWND owner = nullptr);

    const PageSet& pages() const { return dialog_.pages(); }
    HWND dialog() const { return pages().dialogWindow; }
    HWND page(int index) const { return pages().pages[index]; }
    HWND helpControl() const { return dialog_.helpControl(); }
    HWND control(int pageIndex, int controlId) const { return GetDlgItem(page(pageIndex), controlId); }

    // What a user does.
    void clickTab(int index) const;
    void click(int pageIndex, int controlId) const;
    void chooseEntry(int pageIndex, int controlId, int entry) const;
    void pressKey(int pageIndex, int controlId, WPARAM key) const;

    // What a user sees.
    std::string text(HWND window) const;
    std::vector<std::string> entries(int pageIndex, int controlId) const;
    int selection(int pageIndex, int controlId) const;
    bool checked(int pageIndex, int controlId) const;
    int sliderPosition(int pageIndex, int controlId) const;

    // The settings the dialog edits: the host's and the effect's.
    SaverSettings& settings() { return saver.settings; }
    const LifeSettings& effectSettings() const { return saver.effect.settings(); }

    Saver saver;

private:
    SettingsDialog dialog_;
};

// Page indices in tab order.
enum PageIndex { effectPage = 0, rulesPage = 1, musicPage = 2, screenPage = 3, aboutPage = 4, pageCount = 5 };
