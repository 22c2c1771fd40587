#pragma once
// Watches for the "System Info" box while something opens it: reads what it shows
// from inside its modal loop, then closes it with its button, as a user would.

#include <windows.h>

#include <functional>
#include <string>

#include "screenshot.h"

struct SeenSystemInfo {
    HWND dialog = nullptr;  // null when no box came
    HWND owner = nullptr;
    std::string text;
    LONG_PTR editStyle = 0;
    DWORD selectionStart = 1;
    DWORD selectionEnd = 0;
    bool focusOnText = false;
    // Every line of the text, the last one included, stands inside the edit's view.
    bool wholeTextInView = false;
    int lineHeight = 0;  // pixels from one line of the text to the next
    Screenshot shot;     // the box as it stood on the screen
    std::string closeLabel;
};

// Runs open, which is expected to show the box modally, and returns what it showed.
SeenSystemInfo watchSystemInfo(const std::function<void()>& open);
