#pragma once
// runSaver: the whole life of the saver in the Preview, FullScreen and Windowed modes.

#include <windows.h>

void runSaver(HWND parent, int showCommand);
LRESULT CALLBACK saverWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
