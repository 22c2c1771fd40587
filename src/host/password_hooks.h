#pragma once
// The screen-saver password functions of the Windows 95 family, looked up at run time.

#include <windows.h>

// True when the saver may close.
bool verifyPassword(HWND window);
void changePassword(HWND parent);
