#pragma once
// Small tools that the settings dialog's pages share.

#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "common/printf_format.h"

// Gives a page the themed tab-page background, where the system has one.
void applyThemeTexture(HWND window);

// A tooltip for a control of a page, kept in the control's GWLP_USERDATA so that
// context help can raise it; null, and no tooltip made, when the control is missing.
HWND attachTooltip(HWND page, int controlId, const char* text);
// A control of a page and the text of its tooltip.
struct TooltipText {
    int controlId;
    const char* text;
};
// A tooltip for each control of the table that the page has.
void attachTooltips(HWND page, const TooltipText* tips, size_t count);
template <size_t count>
void attachTooltips(HWND page, const TooltipText (&tips)[count]) {
    attachTooltips(page, tips, count);
}
// The control's tooltip, or null.
HWND tooltipOf(HWND control);
// After a DPI change, every tooltip of the page takes the width of the page's new
// DPI and its control's new area.
void refreshTooltips(HWND page);

// The open-file dialog, starting from the file in path or else in initialFolder
// (null: the system's choice); true, with the chosen file in path, when the user
// chose one. A dialog that fails leaves path as it was.
bool chooseFile(HWND owner, const char* title, const char* filter, const char* initialFolder, char (&path)[MAX_PATH]);

void setCheck(HWND page, int controlId, int32_t value);
// 1 when the check box is checked, else 0.
int32_t readCheck(HWND page, int controlId);

// Formats into a 1024-character buffer and sets the text of the control.
void setItemTextFormatted(HWND window, int controlId, const char* format, ...) VIVARELL_PRINTF_FORMAT(3, 4);

// Hand-cursor helpers for controls that act on a click.
bool isCursorOver(HWND control);
bool showHandCursorOver(HWND control);
bool clickIfCursorOver(HWND dialog, int controlId);
