/*
 * Shows the music path held in the settings and changes it on the page's two commands. Either
 * command edits settings.musicPath first and then refills the page from it, so the settings stay
 * the one source of what is displayed.
 */
#include "config/music_page.h"

#include <cstring>

#include "common/resource_ids.h"
#include "config/dialog_tools.h"
#include "saver/saver_settings.h"

const char musicFileFilter[] =
    "All Supported Types\0"
    "*.aif;*.aifc;*.aiff;*.as;*.asf;*.asfs;*.asx;*.au;*.cda;*.it;*.ivf;*.m3u;*.mid;*.midi;*.mod;*.mp2;*.mp3;"
    "*.mp4;*.mpa;*.ogg;*.pls;*.qt;*.ra;*.ram;*.rm;*.rmi;*.s3m;*.snd;*.voc;*.wav;*.wax;*.wm;*.wma;*.wmd;*.wms;"
    "*.wmx;*.wmz;*.wpl;*.xm;\0"
    "All Files(*.*)\0"
    "*.*\0";  // the literal's own terminator is the closing second NUL
// Taken with sizeof because the text contains NULs: strlen would stop after the 19 characters of
// the first display text.
const unsigned musicFileFilterSize = sizeof musicFileFilter;

namespace {

void browse(SaverSettings& settings, HWND page) {
    chooseFile(page, "Open Song or Playlist File", musicFileFilter, nullptr, settings.musicPath);
}

}  // namespace

void attachMusicPageTooltips(HWND page) {
    const TooltipText tips[] = {
        {IDC_MUSIC_PATH,
         "The song or playlist that plays while the screensaver runs. Click Browse to choose one, or Clear to play "
         "no music."},
        {IDC_BROWSE, "Choose the song or playlist that plays while the screensaver runs."},
        {IDC_CLEAR, "Plays no music while the screensaver runs."},
    };
    attachTooltips(page, tips);
}

void fillMusicPage(const SaverSettings& settings, HWND page) {
    SetDlgItemTextA(page, IDC_MUSIC_PATH, settings.musicPath);
}

void handleMusicPageCommand(SaverSettings& settings, HWND page, int controlId) {
    if (controlId == IDC_BROWSE)
        browse(settings, page);
    else if (controlId == IDC_CLEAR)
        std::memset(settings.musicPath, 0, sizeof settings.musicPath);
    else
        return;
    // Reached after Browse and Clear only, and after Browse even if the path is still the same.
    fillMusicPage(settings, page);
}
