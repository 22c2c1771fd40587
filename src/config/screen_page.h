#pragma once
// The screen options page (resource 110): overlays, fading, the target frame
// rate, power-down, the Escape-only rule and the display mode for full-screen runs.

#include <windows.h>

#include <cstdint>

struct SaverSettings;

// The entries of the target frame-rate list, ending with a null entry.
extern const char* const frameRateNames[];

// Fills a drop-down list from a null-terminated list of texts and selects one;
// an index outside the list leaves nothing selected.
void fillComboFromList(HWND page, int controlId, const char* const* texts, int32_t selection);

void attachScreenPageTooltips(HWND page);
void fillScreenPage(SaverSettings& settings, HWND page);
void fillResolutionList(SaverSettings& settings, HWND page);
void fillModeDetails(SaverSettings& settings, HWND page);
// A WM_COMMAND that came to the page: the setting of the control follows it.
void handleScreenPageCommand(SaverSettings& settings, HWND page, int controlId, int notification);
