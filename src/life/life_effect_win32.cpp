// Starting, stepping and stopping the automaton inside the saver's run.

#include <cstdlib>

#include "common/frame_timer.h"
#include "common/monitors.h"
#include "common/system_calls.h"
#include "graphics/gl_context.h"
#include "life/life_effect.h"
#include "saver/run_state.h"

LifeEffect::~LifeEffect() {
    // shutdown releases the context; a run that ended because a window could
    // not be attached never calls it.
    if (glContext == nullptr) return;
    releaseFontTexture();
    if (wglGetCurrentContext() == glContext) wglMakeCurrent(nullptr, nullptr);
    glContextCalls.deleteContext(glContext);
}

void LifeEffect::releaseFontTexture() {
    // The name means something only in the effect's own context; any other
    // context may hold an unrelated texture under it.
    if (glContext != nullptr && wglGetCurrentContext() == glContext) renderDevice.deleteTexture(&fontImage);
    fontImage.textureName = 0;
}

HRESULT LifeEffect::initialize(HWND window, HDC dc) {
    srand(GetTickCount());
    // The timers start again with the run's first frame.
    stepTimer.reset();
    frameRateTimer.reset();
    frameRateCount = FrameRateCount();
    if (!layOutColonies(window, false)) return E_OUTOFMEMORY;
    const HRESULT attached = attachWindow(window, dc);
    return attached < 0 ? attached : S_OK;
}

namespace {

// The window's client area in virtual-screen pixels.
PixelRect clientOnScreen(HWND window) {
    RECT client = {};
    GetClientRect(window, &client);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    return {origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
}

bool sameLayout(const Colony& colony, const ColonyLayout& layout) {
    const LifeGrid& grid = colony.grid;
    return colony.area == layout.area && grid.columns == layout.grid.columns && grid.rows == layout.grid.rows &&
           grid.cellSize == layout.grid.cellSize && grid.holeSize == layout.grid.holeSize && grid.ages != nullptr;
}

// Takes the colony laid out as given out of the list, or null when none is.
std::unique_ptr<Colony> takeUnchanged(BoundedList<std::unique_ptr<Colony>, maxMonitors>& colonies,
                                      const ColonyLayout& layout) {
    for (std::unique_ptr<Colony>& colony : colonies)
        if (colony != nullptr && sameLayout(*colony, layout)) return std::move(colony);
    return nullptr;
}

}  // namespace

bool LifeEffect::layOutColonies(HWND window, bool keepUnchanged) {
    // Only the full-screen saver spreads over the monitors; the other modes
    // draw one colony over their own window.
    const MonitorList monitors = runMode == FullScreen ? monitorCalls.listMonitors() : MonitorList();
    BoundedList<std::unique_ptr<Colony>, maxMonitors> laidOut;
    bool allocated = true;
    for (const ColonyLayout& layout : colonyLayouts(monitors, clientOnScreen(window), effectSize, runMode == Preview)) {
        std::unique_ptr<Colony> colony = keepUnchanged ? takeUnchanged(colonies, layout) : nullptr;
        if (colony == nullptr) {
            colony = std::make_unique<Colony>();
            colony->area = layout.area;
            colony->grid.setLayout(layout.grid);
            colony->grid.stepInterval = stepIntervalFor(animationSpeed);
            if (colony->grid.allocate()) {
                buildColours(colony->grid);
                colony->grid.seedColony(rand);
            } else {
                allocated = false;
            }
        }
        colony->primary = layout.primary;
        colony->overlapsEarlier = layout.overlapsEarlier;
        laidOut.push_back(std::move(colony));
    }
    colonies = std::move(laidOut);
    return allocated;
}

void LifeEffect::resize(HWND window) {
    if (runMode == FullScreen) {
        layOutColonies(window, true);
        return;
    }
    RECT client = {};
    GetClientRect(window, &client);
    colonies.back()->area = {0, 0, client.right, client.bottom};
}

void LifeEffect::buildColours(LifeGrid& colonyGrid) {
    colonyGrid.buildColours(youngColour, midColour, oldColour, randomColours != 0, rand);
}

HRESULT LifeEffect::renderFrame(HWND window, HDC dc) {
    if (!stepTimer) stepTimer.emplace(clockCalls);
    if (stepTimer->elapsedSeconds() > grid().stepInterval) {
        stepTimer->restart();  // the interval runs from the start of one generation
        // Every colony steps on the one timer; each is reseeded on its own.
        for (const std::unique_ptr<Colony>& colony : colonies)
            if (colony->grid.computeGeneration(rand)) buildColours(colony->grid);
    }
    paint(window, dc);
    return S_OK;
}

HRESULT LifeEffect::shutdown(HWND, HDC) {
    for (const std::unique_ptr<Colony>& colony : colonies) {
        colony->grid.releaseArrays();
        colony->grid.placedCount = 0;
        colony->grid.cellCount = 0;
    }
    if (deviceContext != nullptr && glContext != nullptr) {
        releaseFontTexture();
        releaseGlContext(deviceContext, glContext);
        deviceContext = nullptr;
        glContext = nullptr;
    }
    return S_OK;
}
