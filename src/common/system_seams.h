#pragma once
// The system calls of the host that tests replace to see other answers: another
// Windows version, a missing library. Each member starts as the real call.

#include <windows.h>

struct SystemSeams {
    BOOL(WINAPI* getVersion)(OSVERSIONINFOA* version);
    HMODULE (*loadLibrary)(const char* fileName);
};
extern SystemSeams systemSeams;
