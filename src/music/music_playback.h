#pragma once
// Music while the saver runs: the chosen file plays once, a little after the saver
// appears, in a hidden MCI window or, for playlists, in the external player. The
// external player is closed again and its one setting restored at exit.

#include <windows.h>

#include <vfw.h>

// The calls that tests replace to see where the music went.
struct MusicFunctions {
    HINSTANCE(WINAPI* shellExecute)
    (HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, INT showCommand);
    HWND(VFWAPIV* createMciWindow)(HWND parent, HINSTANCE instance, DWORD style, LPCSTR file);
};
extern MusicFunctions musicFunctions;
