#include "saver/run_state.h"

RunMode runMode = Configure;
HINSTANCE appInstance = nullptr;
int32_t windowWidth = 0;
int32_t windowHeight = 0;
HWND saverWindow = nullptr;
