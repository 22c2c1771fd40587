#pragma once
// The screen options page (resource 110): overlays, fading, the target frame
// rate, power-down, the Escape-only rule and the display mode for full-screen runs.

#include <windows.h>

#include <cstdint>

class SaverBase;

constexpr int screenPageId = 110;
constexpr int targetFrameRateListId = 1147;

// The entries of the target frame-rate list, ending with a null entry.
extern const char* const frameRateNames[];

// Fills a drop-down list from a null-terminated list of texts and selects one;
// an index outside the list leaves nothing selected.
void fillComboFromList(HWND page, int controlId, const char* const* texts, int32_t selection);

void attachScreenPageTooltips(HWND page);
void fillScreenPage(SaverBase& saver, HWND page);
void fillResolutionList(SaverBase& saver, HWND page);
void fillModeDetails(SaverBase& saver, HWND page);
// A WM_COMMAND that came to the page: the setting of the control follows it.
void handleScreenPageCommand(SaverBase& saver, HWND page, int controlId, int notification);
