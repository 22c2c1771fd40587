#pragma once
// The DPI a window is drawn at, for the lengths that the program sets in pixels
// itself rather than through a dialog template.

#include <windows.h>

#include <cstdint>

constexpr int32_t standardDpi = 96;

// The window's monitor's DPI where the system scales per monitor, else the
// system's.
int32_t windowDpi(HWND window);

// A length in pixels at the standard DPI, at the DPI given.
inline int32_t scaledForDpi(int32_t length, int32_t dpi) { return (length * dpi + standardDpi / 2) / standardDpi; }
