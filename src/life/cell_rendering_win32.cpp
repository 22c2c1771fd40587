// Drawing the colony with OpenGL: every living cell is one point coloured by its
// age; outlined cells get a smaller point of the background colour on top.

#include <GL/gl.h>

#include <cstddef>
#include <initializer_list>

#include "graphics/gl_context.h"
#include "life/life_effect.h"

namespace {

// A ramp colour goes to glColor4fv as the address of its red channel, which GL
// reads as four floats in a row: red, green, blue, alpha.
static_assert(sizeof(RgbaColour) == 4 * sizeof(GLfloat) && offsetof(RgbaColour, red) == 0 &&
                  offsetof(RgbaColour, green) == sizeof(GLfloat) && offsetof(RgbaColour, blue) == 2 * sizeof(GLfloat) &&
                  offsetof(RgbaColour, alpha) == 3 * sizeof(GLfloat),
              "RgbaColour must be four packed GL floats, red first");

int32_t clientWidth(const RECT& client) { return client.right - client.left; }
int32_t clientHeight(const RECT& client) { return client.bottom - client.top; }

// Grid coordinates across the viewport; leaves the model-view matrix current.
void loadGridProjection(const LifeGrid& grid) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, grid.columns, 0.0, grid.rows, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
}

}  // namespace

HRESULT LifeEffect::attachWindow(HWND window, HDC dc) {
    RECT client = {};
    GetClientRect(window, &client);
    if (deviceContext != nullptr && glContext != nullptr) {
        if (!releaseGlContext(deviceContext, glContext)) return E_FAIL;
        deviceContext = nullptr;
        glContext = nullptr;
    }
    if (dc == nullptr) return E_FAIL;
    if (!createGlContext(dc, &glContext, nullptr)) {
        // A context made but not made current would otherwise outlive the run:
        // after this failure the host skips shutdown.
        if (glContext != nullptr) glContextFunctions.deleteContext(glContext);
        glContext = nullptr;
        return E_FAIL;
    }
    deviceContext = dc;

    glViewport(0, 0, clientWidth(client), clientHeight(client));
    loadGridProjection(grid);
    glLoadIdentity();
    for (GLenum capability : {GL_TEXTURE_2D, GL_DEPTH_TEST, GL_LIGHTING, GL_BLEND, GL_ALPHA_TEST})
        glDisable(capability);
    const RgbaColour background = colourFromColorref(backgroundColour);
    glClearColor(background.red, background.green, background.blue, 1.0f);
    if (drawRounded) {
        glEnable(GL_POINT_SMOOTH);
        glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    loadOverlayFont();
    return S_OK;
}

HRESULT LifeEffect::paint(HWND, HDC dc) {
    if (glContext == nullptr) return S_OK;
    loadGridProjection(grid);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();

    glPointSize(grid.cellSize);
    glBegin(GL_POINTS);
    grid.forEachLiveCell([this](int32_t x, int32_t y, int32_t age) {
        glColor4fv(&grid.colourForAge(age).red);
        glVertex3f(GLfloat(x), GLfloat(y), 0.0f);
    });
    glEnd();

    if (grid.holeSize > 0.0f && drawOutlined) {
        const RgbaColour background = colourFromColorref(backgroundColour);
        glPointSize(grid.holeSize);
        glColor3f(background.red, background.green, background.blue);
        glBegin(GL_POINTS);
        grid.forEachLiveCell([](int32_t x, int32_t y, int32_t) { glVertex3f(GLfloat(x), GLfloat(y), 0.0f); });
        glEnd();
    }

    drawFrameRate();
    drawDateTime();
    glFlush();
    glContextFunctions.swapBuffers(dc);
    return S_OK;
}

void LifeEffect::resize(HWND window) {
    if (glContext == nullptr) return;
    RECT client = {};
    GetClientRect(window, &client);
    glViewport(0, 0, clientWidth(client), clientHeight(client));
}
