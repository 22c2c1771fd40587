#include "common/frame_timer.h"
#include "common/message_box.h"
#include "common/scoped_handles.h"
#include "common/scrambled_text.h"
#include "common/scrambled_texts.h"
#include "common/system_clock.h"
#include "common/system_library.h"
#include "host/fade.h"
#include "host/saver_window.h"
#include "saver/saver_base.h"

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

BOOL setLayerAlpha(HMODULE module, HWND window, int32_t opacity) {
    ScopedLibrary loaded(module == nullptr ? loadSystemLibrary(layerLibrary) : nullptr);
    if (module == nullptr && !loaded) return 1;
    auto setAttributes = libraryFunction<SetLayeredWindowAttributesFunction>(module != nullptr ? module : loaded.get(),
                                                                             "SetLayeredWindowAttributes");
    return setAttributes != nullptr ? setAttributes(window, 0, BYTE(opacity), LWA_ALPHA) : 0;
}

void removeLayeredStyle(HWND window) {
    SetWindowLongA(window, GWL_EXSTYLE, GetWindowLongA(window, GWL_EXSTYLE) & ~LONG(WS_EX_LAYERED));
}

void prepareFade() {
    theSaver->layerModule.reset(loadSystemLibrary(layerLibrary));
    if (!theSaver->layerModule) {
        theSaver->blendOnOpen = 0;
        theSaver->layerAlpha = opaque;
        return;
    }
    theSaver->layerAlpha = 1;
    setLayerAlpha(theSaver->layerModule.get(), saverWindow, 1);
}

bool fadeStep(SaverRun& run) {
    if (!run.fadeTimer) run.fadeTimer.emplace(systemClock);
    theSaver->layerAlpha = fadeOpacity(run.fadeTimer->elapsedSeconds());
    if (theSaver->layerAlpha < opaque) {
        setLayerAlpha(theSaver->layerModule.get(), saverWindow, theSaver->layerAlpha);
        return true;
    }
    theSaver->blendOnOpen = 0;
    setLayerAlpha(theSaver->layerModule.get(), saverWindow, opaque);
    return replaceWindow(run);
}
