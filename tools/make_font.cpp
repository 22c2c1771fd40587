// Draws the overlay font picture from a TrueType font and writes it as a packed
// resource: a resource header around a zlib stream of the serialized Image
// "font1-a.bmp", 256 x 256 pixels whose red, green, blue and alpha are all the
// glyph's coverage, rows bottom-up, the glyphs in the cells of the font grid.
//
//   make_font [--check] TTF RESOURCE
//
// The committed picture is drawn from DejaVu Sans Mono Bold (fonts-dejavu-core);
// its licence is in DejaVu-LICENSE.txt beside this file.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "generated_file.h"
#include "graphics/bitmap_text.h"
#include "graphics/streamable.h"

namespace {

constexpr int sheetSize = 256;
constexpr double cellWidth = double(sheetSize) / font_grid::columns;
constexpr double cellHeight = double(sheetSize) / font_grid::rows;
// The largest size at which every glyph keeps a pixel of empty border in its
// cell, so that filtering never pulls in a neighbour.
constexpr double pixelSize = 28.0;
constexpr double border = 1.0;

struct Font {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Font() {
        if (face != nullptr) FT_Done_Face(face);
        if (library != nullptr) FT_Done_FreeType(library);
    }
};

FT_Outline* loadOutline(FT_Face face, char c) {
    if (FT_Load_Char(face, FT_ULong(uint8_t(c)), FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return nullptr;
    return face->glyph->format == FT_GLYPH_FORMAT_OUTLINE ? &face->glyph->outline : nullptr;
}

// The distance of the font's highest and lowest ink from the baseline, over
// every glyph of the grid, in 26.6 pixels.
bool inkExtent(FT_Face face, FT_Pos& above, FT_Pos& below) {
    above = below = 0;
    for (const char* c = glyphOrder; *c != '\0'; ++c) {
        FT_Outline* outline = loadOutline(face, *c);
        if (outline == nullptr) return false;
        if (outline->n_points == 0) continue;
        FT_BBox box;
        FT_Outline_Get_CBox(outline, &box);
        above = std::max(above, box.yMax);
        below = std::max(below, -box.yMin);
    }
    return true;
}

// Coverage of the whole sheet, top row first; empty when a glyph is missing
// or does not fit its cell.
std::vector<uint8_t> drawSheet(FT_Face face) {
    std::vector<uint8_t> coverage(size_t(sheetSize) * sheetSize);
    FT_Pos above, below;
    if (FT_Set_Char_Size(face, FT_F26Dot6(pixelSize * 64), 0, 72, 72) != 0 || !inkExtent(face, above, below)) return {};
    // The baseline sits so that the tallest and the deepest ink are centred in a cell.
    const double baselineFromTop = (cellHeight - double(above + below) / 64) / 2 + double(above) / 64;
    FT_Bitmap sheet = {};
    sheet.rows = sheetSize;
    sheet.width = sheetSize;
    sheet.pitch = sheetSize;
    sheet.buffer = coverage.data();
    sheet.num_grays = 256;
    sheet.pixel_mode = FT_PIXEL_MODE_GRAY;
    for (int cell = 0; cell < font_grid::cells; ++cell) {
        FT_Outline* outline = loadOutline(face, glyphOrder[cell]);
        if (outline == nullptr) return {};
        if (outline->n_points == 0) continue;
        const double left = cell % font_grid::columns * cellWidth;
        const double top = cell / font_grid::columns * cellHeight;
        const double penX = left + (cellWidth - double(face->glyph->advance.x) / 64) / 2;
        // Outline coordinates grow upwards from the bottom of the sheet.
        const double baselineY = sheetSize - (top + baselineFromTop);
        FT_Outline_Translate(outline, FT_Pos(penX * 64), FT_Pos(baselineY * 64));
        FT_BBox box;
        FT_Outline_Get_CBox(outline, &box);
        const double bottom = sheetSize - top - cellHeight;
        if (box.xMin < (left + border) * 64 || box.xMax > (left + cellWidth - border) * 64 ||
            box.yMin < (bottom + border) * 64 || box.yMax > (bottom + cellHeight - border) * 64) {
            std::cerr << "glyph '" << glyphOrder[cell] << "' does not fit its cell\n";
            return {};
        }
        if (FT_Outline_Get_Bitmap(face->glyph->library, outline, &sheet) != 0) return {};
    }
    return coverage;
}

void put32(std::string& out, uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out += char(v >> shift & 0xFF);
}

// The packed resource of an image whose every channel is the coverage.
std::string packedImage(const std::vector<uint8_t>& coverage) {
    Image image;
    image.width = image.height = sheetSize;
    image.bytesPerPixel = 4;
    image.name.setText("font1-a.bmp");
    image.pixels = static_cast<uint8_t*>(std::malloc(coverage.size() * 4));
    if (image.pixels == nullptr) return {};
    for (int row = 0; row < sheetSize; ++row)
        for (int x = 0; x < sheetSize; ++x) {
            uint8_t* pixel = image.pixels + (size_t(sheetSize - 1 - row) * sheetSize + x) * 4;  // rows bottom-up
            std::memset(pixel, coverage[size_t(row) * sheetSize + x], 4);
        }
    int32_t size = 0;
    image.serialize(true, nullptr, 0, &size, true);
    std::vector<uint8_t> serialized(static_cast<size_t>(size));
    int32_t stored = image.serialize(true, serialized.data(), uint32_t(size), nullptr, false);
    if (stored < 0) return {};

    uLongf packedLength = compressBound(uLong(size));
    std::vector<uint8_t> packed(packedLength);
    if (compress2(packed.data(), &packedLength, serialized.data(), uLong(size), Z_BEST_COMPRESSION) != Z_OK) return {};
    std::string out = {char(resource_header::size), 1, 1, char(0xCC)};
    put32(out, uint32_t(size));
    out.append(reinterpret_cast<const char*>(packed.data()), packedLength);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    bool check = false;
    char** arguments = nullptr;
    if (!parseGeneratorArguments(argc, argv, 2, check, arguments)) {
        std::cerr << "usage: make_font [--check] TTF RESOURCE\n";
        return 2;
    }
    Font font;
    if (FT_Init_FreeType(&font.library) != 0 || FT_New_Face(font.library, arguments[0], 0, &font.face) != 0) {
        std::cerr << "cannot open the font " << arguments[0] << "\n";
        return 1;
    }
    std::vector<uint8_t> coverage = drawSheet(font.face);
    std::string resource = coverage.empty() ? std::string() : packedImage(coverage);
    if (resource.empty()) {
        std::cerr << "cannot draw the font picture\n";
        return 1;
    }
    return writeOrCheck(resource, arguments[1], check, std::string("make_font ") + arguments[0] + " " + arguments[1]);
}
