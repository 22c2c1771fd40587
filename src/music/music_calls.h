#pragma once
// Where the music goes, through a table that tests replace (the mechanism:
// common/system_calls.h): the shell or an MCI window.

#include <windows.h>

#include <vfw.h>

struct MusicCalls {
    HINSTANCE(WINAPI* shellExecute)
    (HWND owner, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, INT showCommand);
    HWND(VFWAPIV* createMciWindow)(HWND parent, HINSTANCE instance, DWORD style, LPCSTR file);
};
extern MusicCalls musicCalls;
