#pragma once
// PageSet: the settings dialog's table of tab pages.

#include <windows.h>

#include <cstdint>

constexpr int32_t maxPages = 32;

struct PageSet {
    HINSTANCE instance;
    HWND tabControl;
    HWND dialogWindow;
    DLGPROC pageProc = nullptr;
    HWND pages[maxPages];
    char pageNames[maxPages][256];
    int32_t pageCount = 0;
    int32_t currentPage = -1;
};
