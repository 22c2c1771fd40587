#pragma once
// The music page (resource 2007): the song or playlist that plays while the saver
// runs, shown read-only, chosen with a file dialog or cleared.

#include <windows.h>

struct SaverSettings;

// The file dialog's filter: pairs of display text and patterns, each
// NUL-terminated, and a second NUL at the end.
extern const char musicFileFilter[];
extern const unsigned musicFileFilterSize;

void attachMusicPageTooltips(HWND page);
void fillMusicPage(const SaverSettings& settings, HWND page);
// A WM_COMMAND that came to the page: Browse or Clear.
void handleMusicPageCommand(SaverSettings& settings, HWND page, int controlId);
