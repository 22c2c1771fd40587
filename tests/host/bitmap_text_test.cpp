#include "graphics/bitmap_text.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/result_codes.h"

namespace {

using Floats = std::vector<float>;

Floats coordinatesOf(uint32_t code) {
    const GlyphCoordinates& glyph = glyphFor(code);
    return Floats(glyph.uv, glyph.uv + 8);
}

// The corners of cell i: lower left, lower right, upper right, upper left.
Floats cellCoordinates(int cell) {
    float u0 = float(cell % 12) / 12, u1 = u0 + 1.0f / 12;
    float vTop = 1.0f - float(cell / 12) / 8, vBottom = vTop - 1.0f / 8;
    return {u0, vBottom, u1, vBottom, u1, vTop, u0, vTop};
}

TEST(BitmapText, GlyphsComeFromTheirCellsAndTheLaterCellWins) {
    EXPECT_EQ(std::strlen(glyphOrder), 96u);
    EXPECT_EQ(coordinatesOf('A'), (Floats{9.0f / 12, 0.625f, 10.0f / 12, 0.625f, 10.0f / 12, 0.75f, 9.0f / 12, 0.75f}));
    EXPECT_EQ(coordinatesOf('A'), cellCoordinates(33));
    EXPECT_EQ(coordinatesOf(' '), cellCoordinates(0));
    EXPECT_EQ(coordinatesOf('~'), cellCoordinates(95));
    EXPECT_EQ(coordinatesOf('\''), cellCoordinates(64));
    EXPECT_EQ(coordinatesOf('"'), cellCoordinates(94));
    const Floats none(8, 0.0f);
    for (uint32_t code : {uint32_t('`'), uint32_t('\t'), 0u, 127u, 128u, 200u, 255u, 100000u})
        EXPECT_EQ(coordinatesOf(code), none) << "code " << code;
}

TEST(BitmapText, TextMeshesAreOneUnitQuadPerCharacterMovedByTheAlignment) {
    struct Case {
        int32_t alignment;
        float left;
    };
    const Case cases[] = {{text_alignment::left, 10},
                          {text_alignment::centred, 9},
                          {text_alignment::right, 8},
                          {text_alignment::centred | text_alignment::right, 7}};
    for (const Case& c : cases) {
        Mesh mesh;
        ASSERT_EQ(buildTextMesh("AB", 2, 10, 20, c.alignment, mesh), results::ok);
        EXPECT_EQ(mesh.primitiveKind, quadsPrimitiveKind);
        EXPECT_EQ(mesh.arrayFlags, mesh_arrays::vertices | mesh_arrays::texCoords);
        ASSERT_EQ(mesh.vertices.length, 24);
        ASSERT_EQ(mesh.texCoords.length, 16);
        ASSERT_EQ(mesh.indices.length, 8);
        EXPECT_EQ(mesh.vertices.capacity, 24);
        const float x = c.left;
        EXPECT_EQ(Floats(mesh.vertices.words(), mesh.vertices.words() + 24),
                  (Floats{x,     20, 0, x + 1, 20, 0, x + 1, 21, 0, x,     21, 0,
                          x + 1, 20, 0, x + 2, 20, 0, x + 2, 21, 0, x + 1, 21, 0}))
            << "alignment " << c.alignment;
        Floats expectedCoordinates = cellCoordinates(33);
        Floats b = cellCoordinates(34);
        expectedCoordinates.insert(expectedCoordinates.end(), b.begin(), b.end());
        EXPECT_EQ(Floats(mesh.texCoords.words(), mesh.texCoords.words() + 16), expectedCoordinates);
        EXPECT_EQ(std::vector<uint32_t>(mesh.indices.words(), mesh.indices.words() + 8),
                  (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7}));
    }
}

TEST(BitmapText, CharactersAboveAsciiDrawQuadsWithoutGlyph) {
    Mesh mesh;
    const char text[] = {'\xC8', 'A'};
    ASSERT_EQ(buildTextMesh(text, 2, 0, 0, text_alignment::left, mesh), results::ok);
    EXPECT_EQ(Floats(mesh.texCoords.words(), mesh.texCoords.words() + 8), Floats(8, 0.0f));
    EXPECT_EQ(Floats(mesh.texCoords.words() + 8, mesh.texCoords.words() + 16), cellCoordinates(33));
}

TEST(BitmapText, PrimitiveKindsMapToOpenGlModes) {
    // GL_POINTS 0, GL_LINES 1, GL_LINE_LOOP 2, GL_LINE_STRIP 3, GL_TRIANGLES 4,
    // GL_TRIANGLE_STRIP 5, GL_TRIANGLE_FAN 6, GL_QUADS 7, GL_QUAD_STRIP 8.
    const int32_t modes[] = {0, 0, 3, 2, 1, 5, 6, 4, 8, 7};
    for (int32_t kind = 0; kind < 10; ++kind) EXPECT_EQ(primitiveMode(kind), modes[kind]) << "kind " << kind;
    EXPECT_EQ(primitiveMode(-1), -1);
    EXPECT_EQ(primitiveMode(10), -1);
}

}  // namespace
