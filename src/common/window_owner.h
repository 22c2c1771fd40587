#pragma once
// The object that a window procedure hands its messages to: the one passed as
// CreateWindowEx's last argument, kept in a slot of the window (GWLP_USERDATA
// or an offset into its extra bytes) from WM_NCCREATE on.

#include <windows.h>

// Null for the few messages before WM_NCCREATE, which get the default handling.
template <class Owner>
Owner* windowOwner(HWND window, UINT message, LPARAM lParam, int slot) {
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, slot, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    return reinterpret_cast<Owner*>(GetWindowLongPtrA(window, slot));
}
