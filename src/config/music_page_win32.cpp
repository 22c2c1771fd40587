#include "config/music_page.h"

#include <cstring>

#include "common/resource_ids.h"
#include "common/system_calls.h"
#include "config/dialog_tools.h"
#include "saver/saver_settings.h"

const char musicFileFilter[] =
    "All Supported Types\0"
    "*.aif;*.aifc;*.aiff;*.as;*.asf;*.asfs;*.asx;*.au;*.cda;*.it;*.ivf;*.m3u;*.mid;*.midi;*.mod;*.mp2;*.mp3;"
    "*.mp4;*.mpa;*.ogg;*.pls;*.qt;*.ra;*.ram;*.rm;*.rmi;*.s3m;*.snd;*.voc;*.wav;*.wax;*.wm;*.wma;*.wmd;*.wms;"
    "*.wmx;*.wmz;*.wpl;*.xm;\0"
    "All Files(*.*)\0"
    "*.*\0";  // the literal's own terminator is the closing second NUL
const unsigned musicFileFilterSize = sizeof musicFileFilter;

namespace {

// The dialog works on a copy: a failing dialog may leave its buffer changed (too
// small a buffer gets the size it needed), and the path must then stay as it was.
void browse(SaverSettings& settings, HWND page) {
    char path[sizeof settings.musicPath];
    std::memcpy(path, settings.musicPath, sizeof path);
    OPENFILENAMEA request = {};
    request.lStructSize = OPENFILENAME_SIZE_VERSION_400A;
    request.hwndOwner = page;
    request.lpstrFilter = musicFileFilter;
    request.lpstrFile = path;
    request.nMaxFile = sizeof path;
    request.lpstrTitle = "Open Song or Playlist File";
    request.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    if (commonDialogCalls.getOpenFileName(&request)) std::memcpy(settings.musicPath, path, sizeof path);
}

}  // namespace

void attachMusicPageTooltip(HWND page) {
    attachTooltip(page, IDC_MUSIC_PATH,
                  "The song or playlist that plays while the screensaver runs. Click Browse to choose one, or Clear "
                  "to play no music.");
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
    fillMusicPage(settings, page);
}
