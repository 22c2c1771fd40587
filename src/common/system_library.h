#pragma once
// Loads a library from the system directory only, never from beside the program
// (where a planted file of the same name would otherwise run).

#include <windows.h>

HMODULE loadSystemLibrary(const char* fileName);

// An entry point of a loaded library as the function type it has, or null.
template <typename Function>
Function libraryFunction(HMODULE library, const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}
