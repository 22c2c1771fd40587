#pragma once
// Text drawn with a bitmap font: a 256 x 256 picture of 96 glyphs in a grid of
// 12 columns and 8 rows, top row first. Each character becomes a textured quad
// one unit wide and tall in whatever projection is current.

#include <cstdint>

#include "graphics/streamable.h"

namespace font_grid {
constexpr int32_t columns = 12;
constexpr int32_t rows = 8;
constexpr int32_t cells = columns * rows;
}  // namespace font_grid

// The characters of the picture in cell order. The apostrophe and the double
// quote occur twice; the later cell is the one drawn.
inline constexpr char glyphOrder[font_grid::cells + 1] =
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_'abcdefghijklmnopqrstuvwxyz{|}\"~";

// Texture coordinates of one glyph: (u, v) of the lower left, lower right,
// upper right and upper left corners.
struct GlyphCoordinates {
    float uv[8];
};

// All zero for characters without a cell and codes above 127.
const GlyphCoordinates& glyphFor(uint32_t code);

namespace text_alignment {
constexpr int32_t left = 0;
constexpr int32_t centred = 1;
constexpr int32_t right = 2;
}  // namespace text_alignment

// The mesh kind of a quad per character.
constexpr int32_t quadsPrimitiveKind = 9;

// The quads of a line of text whose lower left corner is at (x, y), moved left
// by the alignment.
int32_t buildTextMesh(const char* text, uint32_t length, float x, float y, int32_t alignment, Mesh& mesh);

// The OpenGL mode of a mesh's primitive kind, or -1 for a kind outside the table.
int32_t primitiveMode(int32_t kind);
