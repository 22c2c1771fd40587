#include "host/run_saver.h"

#include "host/host_state.h"
#include "host/saver_base.h"

void runSaver(HWND, int) {}

LRESULT CALLBACK saverWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}
