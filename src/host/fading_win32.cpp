#include "common/frame_timer.h"
#include "common/scoped_handles.h"
#include "common/scrambled_text.h"
#include "common/scrambled_texts.h"
#include "common/system_calls.h"
#include "common/system_library.h"
#include "host/fade.h"
#include "host/saver_window.h"
#include "saver/saver_base.h"

namespace {

void setLayerAlpha(HWND window, int32_t opacity) {
    optionalCalls.SetLayeredWindowAttributes(window, 0, BYTE(opacity), LWA_ALPHA);
}

// Creates the ordinary window that replaces the faded-in one, at its place.
HWND createReplacement(HWND old, HWND parent) {
    RECT rect;
    GetWindowRect(old, &rect);
    DWORD style = DWORD(GetWindowLongA(old, GWL_STYLE));
    DWORD extendedStyle = DWORD(GetWindowLongA(old, GWL_EXSTYLE)) & ~DWORD(WS_EX_LAYERED);
    return CreateWindowExA(extendedStyle, saverClassName, productName, style, rect.left, rect.top,
                           rect.right - rect.left, rect.bottom - rect.top, parent, nullptr,
                           HINSTANCE(GetWindowLongPtrA(old, GWLP_HINSTANCE)), nullptr);
}

bool replaceWindow(SaverRun& run) {
    HWND old = saverWindow;
    removeLayeredStyle(old);
    // Stored before anything else happens, so that destroying the old window
    // does not end the main loop.
    saverWindow = createReplacement(old, run.parent);
    if (saverWindow == nullptr) {
        saverWindow = old;
        messageBoxCalls.show(nullptr, ScrambledText(scrambled::fadeReplaceFailedText).text(),
                             ScrambledText(scrambled::fadeReplaceFailedCaption).text(), MB_ICONWARNING);
        return false;
    }
    WindowDc oldDc = std::move(run.dc);
    run.dc = WindowDc(saverWindow);
    theSaver->attachWindow(saverWindow, run.dc.get());
    theSaver->renderFrame(saverWindow, run.dc.get());
    ShowWindow(saverWindow, run.showCommand);
    oldDc.reset();
    ShowWindow(old, SW_HIDE);
    DestroyWindow(old);
    return true;
}

}  // namespace

void removeLayeredStyle(HWND window) {
    SetWindowLongA(window, GWL_EXSTYLE, GetWindowLongA(window, GWL_EXSTYLE) & ~LONG(WS_EX_LAYERED));
}

void prepareFade() {
    // Windows before 2000 has no layered windows: the saver appears at once.
    if (optionalCalls.SetLayeredWindowAttributes == nullptr) {
        theSaver->blendOnOpen = 0;
        theSaver->layerAlpha = opaque;
        return;
    }
    theSaver->layerAlpha = 1;
    setLayerAlpha(saverWindow, 1);
}

bool fadeStep(SaverRun& run) {
    if (!run.fadeTimer) run.fadeTimer.emplace(clockCalls);
    theSaver->layerAlpha = fadeOpacity(run.fadeTimer->elapsedSeconds());
    if (theSaver->layerAlpha < opaque) {
        setLayerAlpha(saverWindow, theSaver->layerAlpha);
        return true;
    }
    theSaver->blendOnOpen = 0;
    setLayerAlpha(saverWindow, opaque);
    return replaceWindow(run);
}
