#pragma once
// PageSet: the settings dialog's table of tab pages. Page index i is entry i of
// pages, pageIds and pageNames, and tab i of the tab control. Pages are found by
// the id of the template they were made from.

#include <windows.h>

#include <cstdint>

constexpr int32_t maxPages = 32;

struct PageSet {
    // Creates the page from its template, places it, adds its tab, and shows it
    // only when it is the first page. Null when the table is full or the
    // template cannot be created (its tab is added all the same).
    HWND addPage(int templateId, const char* caption);
    // Puts a page at 10, 30 in the dialog's client area, pixels at the standard
    // DPI scaled to the dialog's, above its siblings (the tab control included).
    void placePage(HWND page) const;
    // Selects the tab and shows its page instead of the current one.
    void selectPage(int32_t index);
    // The first page made from this template: its window, or null.
    HWND findPage(int templateId) const;
    // The first page made from this template: its index, or 0 when there is none.
    int32_t findPageIndex(int templateId) const;
    // Whether the window is one of the pages.
    bool isPage(HWND window) const;
    // The visible page, or null.
    HWND currentWindow() const;
    // Gives a page the themed tab-page background, where the system has one.
    void applyTheme(HWND window) const;

    HINSTANCE instance = nullptr;
    HWND tabControl = nullptr;
    HWND dialogWindow = nullptr;
    DLGPROC pageProc = nullptr;
    LPARAM pageParam = 0;  // what each page's WM_INITDIALOG receives
    HWND pages[maxPages] = {};
    int pageIds[maxPages] = {};
    char pageNames[maxPages][256] = {};
    int32_t pageCount = 0;
    int32_t currentPage = -1;
};
