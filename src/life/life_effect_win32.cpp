// Starting, stepping and stopping the automaton inside the saver's run.

#include <cstdlib>

#include "common/frame_timer.h"
#include "common/system_clock.h"
#include "graphics/gl_context.h"
#include "life/life_effect.h"
#include "saver/run_state.h"

LifeEffect::~LifeEffect() {
    // shutdown releases the context; a run that ended because a window could
    // not be attached never calls it.
    if (glContext == nullptr) return;
    releaseFontTexture();
    if (wglGetCurrentContext() == glContext) wglMakeCurrent(nullptr, nullptr);
    glContextFunctions.deleteContext(glContext);
}

void LifeEffect::releaseFontTexture() {
    // The name means something only in the effect's own context; any other
    // context may hold an unrelated texture under it.
    if (glContext != nullptr && wglGetCurrentContext() == glContext) renderDevice.deleteTexture(&fontImage);
    fontImage.textureName = 0;
}

HRESULT LifeEffect::initialize(HWND window, HDC dc) {
    RECT client = {};
    GetClientRect(window, &client);
    srand(GetTickCount());
    // The timers start again with the run's first frame.
    stepTimer.reset();
    frameRateTimer.reset();
    frameRateCount = FrameRateCount();
    grid.setLayout(gridLayout(effectSize, client.right - client.left, runMode == Preview));
    grid.stepInterval = stepIntervalFor(animationSpeed);
    if (!grid.allocate()) return E_OUTOFMEMORY;
    buildColours();
    grid.seedColony(rand);
    const HRESULT attached = attachWindow(window, dc);
    return attached < 0 ? attached : S_OK;
}

void LifeEffect::buildColours() { grid.buildColours(youngColour, midColour, oldColour, randomColours != 0, rand); }

HRESULT LifeEffect::renderFrame(HWND window, HDC dc) {
    if (!stepTimer) stepTimer.emplace(systemClock);
    if (stepTimer->elapsedSeconds() > grid.stepInterval) {
        stepTimer->restart();  // the interval runs from the start of one generation
        if (grid.computeGeneration(rand)) buildColours();
    }
    paint(window, dc);
    return S_OK;
}

HRESULT LifeEffect::shutdown(HWND, HDC) {
    grid.releaseArrays();
    grid.placedCount = 0;
    grid.cellCount = 0;
    if (deviceContext != nullptr && glContext != nullptr) {
        releaseFontTexture();
        releaseGlContext(deviceContext, glContext);
        deviceContext = nullptr;
        glContext = nullptr;
    }
    return S_OK;
}
