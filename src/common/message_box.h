#pragma once
// Every message box the program shows goes through this pointer, so that
// in-process tests can read the text instead of blocking on a modal box.

#include <windows.h>

extern int(WINAPI* showMessageBox)(HWND owner, LPCSTR text, LPCSTR caption, UINT style);
