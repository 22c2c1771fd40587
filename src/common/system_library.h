#pragma once
// Loads a library from the system directory only, never from beside the program
// (where a planted file of the same name would otherwise run).

#include <windows.h>

HMODULE loadSystemLibrary(const char* fileName);
