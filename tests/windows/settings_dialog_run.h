#pragma once
// Opens the real settings dialog modally for a fresh LifeEffect, lets a test drive
// it from inside the dialog's own message loop once its pages are built, and
// returns the dialog's result.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "life/life_effect.h"

class SettingsDialogRun {
public:
    SettingsDialogRun();
    ~SettingsDialogRun();
    SettingsDialogRun(const SettingsDialogRun&) = delete;
    SettingsDialogRun& operator=(const SettingsDialogRun&) = delete;

    // Runs the dialog; after drive, clicks the button closeWith (IDOK or IDCANCEL)
    // unless it is 0. Returns the dialog's result, -2 when its pages never came.
    INT_PTR run(const std::function<void()>& drive, int closeWith = IDCANCEL);

    HWND dialog() const { return effect.pageSet.dialogWindow; }
    HWND page(int index) const { return effect.pageSet.pages[index]; }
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

    LifeEffect effect;

private:
    SaverBase* previousSaver_;
};

// Page indices in tab order.
enum PageIndex { effectPage = 0, musicPage = 1, screenPage = 2, aboutPage = 3 };
