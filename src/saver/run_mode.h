#pragma once
// The five run modes that the screen-saver service's switches select.

#include <cstdint>

enum RunMode : int32_t {
    Configure = 1,
    ChangePassword = 2,
    Preview = 3,
    FullScreen = 4,
    Windowed = 5,
};
