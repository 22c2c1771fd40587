/*
 * Turns a line of text into a mesh of textured quads. A table built at compile time maps character
 * codes to texture corners; buildTextMesh sizes the mesh's arrays and then fills them, taking the
 * corners from glyphFor. primitiveMode translates a mesh's kind into the mode OpenGL expects.
 */
#include "graphics/bitmap_text.h"

#include "common/result_codes.h"

namespace {

constexpr uint32_t tableSize = 128;
constexpr GlyphCoordinates noGlyph = {};

struct GlyphTable {
    GlyphCoordinates glyphs[tableSize] = {};
};

// Each character's cell of the picture, computed while the program is compiled.
constexpr GlyphTable makeGlyphTable() {
    GlyphTable table;
    for (int32_t cell = 0; cell < font_grid::cells; ++cell) {
        const float u0 = float(cell % font_grid::columns) / float(font_grid::columns);
        const float u1 = u0 + 1.0f / float(font_grid::columns);
        // v grows upwards while cells are counted from the top, hence the subtraction. Cell 13 is
        // column 1 of row 1, so u runs from 1/12 to 2/12 and v from 6/8 to 7/8.
        const float vTop = 1.0f - float(cell / font_grid::columns) / float(font_grid::rows);
        const float vBottom = vTop - 1.0f / float(font_grid::rows);
        table.glyphs[uint8_t(glyphOrder[cell])] = {{u0, vBottom, u1, vBottom, u1, vTop, u0, vTop}};
    }
    return table;
}
constexpr GlyphTable glyphTable = makeGlyphTable();

// The OpenGL modes of kinds 0 to 9: points (twice), line strip, line loop,
// lines, triangle strip, triangle fan, triangles, quad strip, quads.
constexpr int32_t primitiveModes[] = {0x0000, 0x0000, 0x0003, 0x0002, 0x0001, 0x0005, 0x0006, 0x0004, 0x0008, 0x0007};

}  // namespace

// Both results are static, so the reference stays valid.
const GlyphCoordinates& glyphFor(uint32_t code) { return code < tableSize ? glyphTable.glyphs[code] : noGlyph; }

int32_t buildTextMesh(const char* text, uint32_t length, float x, float y, int32_t alignment, Mesh& mesh) {
    // 12 floats of vertices per character must stay countable in 32 bits.
    if (length > 0x7FFFFFFF / 12) return results::outOfMemory;
    const int32_t n = int32_t(length);
    mesh.primitiveKind = quadsPrimitiveKind;
    mesh.arrayFlags = mesh_arrays::vertices | mesh_arrays::texCoords;
    const struct {
        ArrayBuffer* buffer;
        int32_t count;
    } arrays[] = {{&mesh.indices, 4 * n}, {&mesh.vertices, 12 * n}, {&mesh.texCoords, 8 * n}};
    for (const auto& array : arrays) {
        // A failure here returns with the kind, the flags and any earlier arrays already changed.
        int32_t result = array.buffer->reallocate(array.count, false);
        if (result < 0) return result;
        array.buffer->length = array.count;
    }
    // A character is one unit wide, so n is the width of the line: four characters at x = 10 start
    // at 8 when centred and at 6 when right-aligned.
    if (alignment & text_alignment::centred) x -= float(n) * 0.5f;
    if (alignment & text_alignment::right) x -= float(n);

    uint32_t* indices = mesh.indices.words();
    float* vertices = mesh.vertices.words();
    float* texCoords = mesh.texCoords.words();
    for (int32_t j = 0; j < n; ++j) {
        const float left = x + float(j), right = x + float(j + 1), top = y + 1.0f;
        // The corners run in the same order as those of a glyph's uv; changing one order alone
        // would turn or mirror the characters.
        const float corners[12] = {left, y, 0, right, y, 0, right, top, 0, left, top, 0};
        const GlyphCoordinates& glyph = glyphFor(uint8_t(text[j]));
        for (int32_t k = 0; k < 12; ++k) vertices[12 * j + k] = corners[k];
        for (int32_t k = 0; k < 8; ++k) texCoords[8 * j + k] = glyph.uv[k];
        // Neighbouring quads share no vertices, so the indices simply count up: character 2 uses 8
        // to 11.
        for (int32_t k = 0; k < 4; ++k) indices[4 * j + k] = uint32_t(4 * j + k);
    }
    return results::ok;
}

int32_t primitiveMode(int32_t kind) {
    // The bound follows the table's size; kind 9, set by buildTextMesh, gives 0x0007.
    return kind >= 0 && kind < int32_t(sizeof primitiveModes / sizeof *primitiveModes) ? primitiveModes[kind] : -1;
}
