/*
 * Keeps the tab pages as child dialogs of which selectPage shows one at a time. addPage writes the
 * same index in the parallel arrays and in the tab control, and the lookups depend on that match.
 * The instance, windows, procedure and parameter must be set before the first addPage. Only
 * selectPage sets currentPage, so currentWindow() is null until it has been called, although the
 * first page already shows.
 */
#include "config/page_set.h"

#include <commctrl.h>

#include <cstdio>

#include "common/window_dpi.h"
#include "config/dialog_tools.h"

namespace {

bool isValidIndex(int32_t index, int32_t count) { return index >= 0 && index < count; }

int32_t indexOfId(const PageSet& pageSet, int templateId) {
    for (int32_t index = 0; index < pageSet.pageCount; ++index)
        if (pageSet.pageIds[index] == templateId) return index;
    return -1;
}

}  // namespace

HWND PageSet::addPage(int templateId, const char* caption) {
    if (pageCount >= maxPages) return nullptr;
    // WM_INITDIALOG reaches pageProc during this call, when the page is not yet in the table and
    // findPage cannot return it.
    HWND page = CreateDialogParamA(instance, MAKEINTRESOURCEA(templateId), dialogWindow, pageProc, pageParam);
    placePage(page);
    TCITEMA item = {};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<char*>(caption);
    SendMessageA(tabControl, TCM_INSERTITEMA, WPARAM(pageCount), reinterpret_cast<LPARAM>(&item));
    std::snprintf(pageNames[pageCount], sizeof pageNames[pageCount], "%s", caption);
    ShowWindow(page, pageCount == 0 ? SW_SHOW : SW_HIDE);
    pages[pageCount] = page;
    pageIds[pageCount] = templateId;
    ++pageCount;
    applyTheme(page);
    return page;
}

void PageSet::placePage(HWND page) const {
    const int32_t dpi = windowDpi(dialogWindow);
    SetWindowPos(page, HWND_TOP, scaledForDpi(10, dpi), scaledForDpi(30, dpi), 0, 0, SWP_NOSIZE);
}

void PageSet::selectPage(int32_t index) {
    SendMessageA(tabControl, TCM_SETCURSEL, WPARAM(index), 0);
    // Hiding comes before showing so that selecting the current page again leaves it visible.
    if (isValidIndex(currentPage, pageCount)) ShowWindow(pages[currentPage], SW_HIDE);
    currentPage = index;
    if (isValidIndex(index, pageCount)) ShowWindow(pages[index], SW_SHOW);
}

HWND PageSet::findPage(int templateId) const {
    int32_t index = indexOfId(*this, templateId);
    return index >= 0 ? pages[index] : nullptr;
}

int32_t PageSet::findPageIndex(int templateId) const {
    int32_t index = indexOfId(*this, templateId);
    // A result of 0 may also mean the first page; findPage tells the two apart.
    return index >= 0 ? index : 0;
}

bool PageSet::isPage(HWND window) const {
    for (int32_t index = 0; index < pageCount; ++index)
        if (pages[index] == window) return true;
    return false;
}

void PageSet::applyTheme(HWND window) const { applyThemeTexture(window); }

HWND PageSet::currentWindow() const { return isValidIndex(currentPage, pageCount) ? pages[currentPage] : nullptr; }
