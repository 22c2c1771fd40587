/*
 * Draws live cells in immediate mode, one colour and one vertex call per cell, with one grid unit
 * to a cell. Holes are smaller background-coloured points at the same positions, drawn in a second
 * pass.
 */
#include "point_by_point.h"

#include <windows.h>

#include <GL/gl.h>

void drawCellsPointByPoint(const LifeGrid& grid, const CellLook& look, bool outlined, const RgbaColour& background) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0.0, grid.columns(), 0.0, grid.rows(), -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glPointSize(look.cellSize);
    glBegin(GL_POINTS);
    grid.forEachLiveCell([&look](int32_t x, int32_t y, int32_t age) {
        // Reads four consecutive floats starting at red, so the colour's members must stay
        // adjacent.
        glColor4fv(&look.colourForAge(age).red);
        glVertex3f(GLfloat(x), GLfloat(y), 0.0f);
    });
    glEnd();
    if (look.holeSize > 0.0f && outlined) {
        // The point size cannot change between glBegin and glEnd, hence the separate pass.
        glPointSize(look.holeSize);
        glColor3f(background.red, background.green, background.blue);
        glBegin(GL_POINTS);
        grid.forEachLiveCell([](int32_t x, int32_t y, int32_t) { glVertex3f(GLfloat(x), GLfloat(y), 0.0f); });
        glEnd();
    }
}
