#pragma once
// The screen-saver password functions of the Windows 95 family, looked up at run time.

#include <windows.h>

// Nonzero when the saver may close.
int verifyPassword(HWND window);
void changePassword(HWND parent);
