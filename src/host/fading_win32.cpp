#include "common/system_clock.h"
#include "common/message_box.h"
#include "common/scrambled_text.h"
#include "common/scrambled_texts.h"
#include "common/system_library.h"
#include "host/fade.h"
#include "common/frame_timer.h"
#include "saver/saver_base.h"
#include "host/saver_window.h"

namespace {

using SetLayeredWindowAttributesFunction = BOOL(WINAPI*)(HWND, COLORREF, BYTE, DWORD);

constexpr const char* layerLibrary = "USER32.dll";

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
        showMessageBox(nullptr, ScrambledText(scrambled::fadeReplaceFailedText).text(),
                       ScrambledText(scrambled::fadeReplaceFailedCaption).text(), MB_ICONWARNING);
        return false;
    }
    HDC oldDc = run.dc;
    run.dc = GetDC(saverWindow);
    theSaver->attachWindow(saverWindow, run.dc);
    theSaver->renderFrame(saverWindow, run.dc);
    ShowWindow(saverWindow, run.showCommand);
    ReleaseDC(old, oldDc);
    DestroyWindow(old);
    ShowWindow(old, SW_HIDE);
    return true;
}

}  // namespace

BOOL setLayerAlpha(HMODULE module, HWND window, int32_t opacity) {
    HMODULE loaded = module == nullptr ? loadSystemLibrary(layerLibrary) : nullptr;
    if (module == nullptr && loaded == nullptr) return 1;
    auto setAttributes = libraryFunction<SetLayeredWindowAttributesFunction>(module != nullptr ? module : loaded,
                                                                             "SetLayeredWindowAttributes");
    BOOL result = setAttributes != nullptr ? setAttributes(window, 0, BYTE(opacity), LWA_ALPHA) : 0;
    if (loaded != nullptr) FreeLibrary(loaded);
    return result;
}

void removeLayeredStyle(HWND window) {
    SetWindowLongA(window, GWL_EXSTYLE, GetWindowLongA(window, GWL_EXSTYLE) & ~LONG(WS_EX_LAYERED));
}

void prepareFade() {
    theSaver->layerModule = loadSystemLibrary(layerLibrary);
    if (theSaver->layerModule == nullptr) {
        theSaver->blendOnOpen = 0;
        theSaver->layerAlpha = opaque;
        return;
    }
    theSaver->layerAlpha = 1;
    setLayerAlpha(theSaver->layerModule, saverWindow, 1);
}

bool fadeStep(SaverRun& run) {
    static FrameTimer fadeTimer(systemClock);  // starts at the first fade step and lives with the process
    theSaver->layerAlpha = fadeOpacity(fadeTimer.elapsedSeconds());
    if (theSaver->layerAlpha < opaque) {
        setLayerAlpha(theSaver->layerModule, saverWindow, theSaver->layerAlpha);
        return true;
    }
    theSaver->blendOnOpen = 0;
    setLayerAlpha(theSaver->layerModule, saverWindow, opaque);
    return replaceWindow(run);
}
