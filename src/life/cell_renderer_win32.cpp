#include "life/cell_renderer.h"

#include <GL/gl.h>

#include <cstddef>
#include <initializer_list>

#include "common/system_calls.h"

namespace {

// A ramp colour goes to glColor4fv as the address of its red channel, which GL
// reads as four floats in a row: red, green, blue, alpha.
static_assert(sizeof(RgbaColour) == 4 * sizeof(GLfloat) && offsetof(RgbaColour, red) == 0 &&
                  offsetof(RgbaColour, green) == sizeof(GLfloat) && offsetof(RgbaColour, blue) == 2 * sizeof(GLfloat) &&
                  offsetof(RgbaColour, alpha) == 3 * sizeof(GLfloat),
              "RgbaColour must be four packed GL floats, red first");

RECT clientArea(HWND window) {
    RECT client = {};
    GetClientRect(window, &client);
    return client;
}

void viewWholeWindow(const RECT& client) { glViewport(0, 0, client.right - client.left, client.bottom - client.top); }

// Grid coordinates across the viewport; leaves the model-view matrix current.
void loadGridProjection(const LifeGrid& grid) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, grid.columns, 0.0, grid.rows, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
}

// Both passes of one colony over the viewport: a point of its age's colour for
// every living cell, then, for outlined cells, a background-coloured hole.
void drawColony(const LifeGrid& grid, bool outlined, const RgbaColour& background) {
    loadGridProjection(grid);
    glLoadIdentity();
    glPointSize(grid.cellSize);
    glBegin(GL_POINTS);
    grid.forEachLiveCell([&grid](int32_t x, int32_t y, int32_t age) {
        glColor4fv(&grid.colourForAge(age).red);
        glVertex3f(GLfloat(x), GLfloat(y), 0.0f);
    });
    glEnd();

    if (grid.holeSize > 0.0f && outlined) {
        glPointSize(grid.holeSize);
        glColor3f(background.red, background.green, background.blue);
        glBegin(GL_POINTS);
        grid.forEachLiveCell([](int32_t x, int32_t y, int32_t) { glVertex3f(GLfloat(x), GLfloat(y), 0.0f); });
        glEnd();
    }
}

// Draws into a colony's part of the window only: cells of its edge rows and
// columns would otherwise reach half a cell into the next monitor's colony.
// Where monitors overlap, the colony drawn later shows alone.
void drawOnlyInto(const Colony& colony, int32_t clientHeight) {
    const Viewport part = viewportFor(colony.area, clientHeight);
    glViewport(part.x, part.y, part.width, part.height);
    glScissor(part.x, part.y, part.width, part.height);
    // Only then: a clear of part of the window is slow to rasterise.
    if (colony.overlapsEarlier) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

}  // namespace

bool CellRenderer::attach(HWND window, HDC dc, const LifeSettings& settings) {
    if (!context_.reset() || dc == nullptr || !context_.create(dc)) return false;
    viewWholeWindow(clientArea(window));
    for (GLenum capability : {GL_TEXTURE_2D, GL_DEPTH_TEST, GL_LIGHTING, GL_BLEND, GL_ALPHA_TEST})
        glDisable(capability);
    const RgbaColour background = colourFromColorref(settings.backgroundColour);
    glClearColor(background.red, background.green, background.blue, 1.0f);
    if (settings.drawRounded) {
        glEnable(GL_POINT_SMOOTH);
        glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    return true;
}

void CellRenderer::drawColonies(HWND window, const Colonies& colonies, const LifeSettings& settings) {
    const RECT client = clientArea(window);
    viewWholeWindow(client);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const RgbaColour background = colourFromColorref(settings.backgroundColour);
    glEnable(GL_SCISSOR_TEST);
    for (size_t index = 0; index < colonies.size(); ++index) {
        drawOnlyInto(colonies[index], client.bottom - client.top);
        drawColony(colonies[index].grid, settings.drawOutlined != 0, background);
    }
}

void CellRenderer::present(HWND window) {
    glDisable(GL_SCISSOR_TEST);
    viewWholeWindow(clientArea(window));
    glFlush();
    glContextCalls.swapBuffers(context_.dc());
}
