// Draws the program's icon, a glider of aged cells on a dark tile, and writes it
// as a Windows .ico with 16, 32 and 48 pixel images in 32-bit colour.
//
//   make_icon [--check] ICO

#include "generated_file.h"

#include <cmath>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

namespace {

struct Colour {
    double r, g, b, a;
};

// The glider's five cells on a 3 x 3 grid (column, row from the top), each with
// the age colour it is drawn in, young to old.
struct Cell {
    int column, row;
    Colour colour;
};
const Cell glider[] = {
    {1, 0, {0.35, 0.95, 0.55, 1}}, {2, 1, {0.55, 0.95, 0.30, 1}}, {0, 2, {0.95, 0.85, 0.25, 1}},
    {1, 2, {0.98, 0.55, 0.20, 1}}, {2, 2, {0.95, 0.30, 0.25, 1}},
};

// Signed distance from (x, y) to a rounded square centred at (cx, cy).
double roundedSquareDistance(double x, double y, double cx, double cy, double half, double radius) {
    double dx = std::fabs(x - cx) - (half - radius);
    double dy = std::fabs(y - cy) - (half - radius);
    double outside = std::hypot(std::fmax(dx, 0.0), std::fmax(dy, 0.0));
    return outside + std::fmin(std::fmax(dx, dy), 0.0) - radius;
}

// The colour at a point of the unit square, (0, 0) top left.
Colour sample(double x, double y) {
    if (roundedSquareDistance(x, y, 0.5, 0.5, 0.5, 0.16) > 0) return {0, 0, 0, 0};
    Colour tile = {0.06, 0.08, 0.13, 1};
    const double pitch = 0.27, cellHalf = 0.11, origin = 0.5 - pitch;
    for (const Cell& cell : glider) {
        double cx = origin + cell.column * pitch, cy = origin + cell.row * pitch;
        if (roundedSquareDistance(x, y, cx, cy, cellHalf, 0.04) <= 0) return cell.colour;
    }
    return tile;
}

// One size, as top-down RGBA averaged over 8 x 8 samples per pixel.
std::vector<Colour> render(int size) {
    const int samples = 8;
    std::vector<Colour> pixels(size_t(size) * size);
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px) {
            Colour sum = {0, 0, 0, 0};
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx) {
                    Colour c = sample((px + (sx + 0.5) / samples) / size, (py + (sy + 0.5) / samples) / size);
                    sum = {sum.r + c.r * c.a, sum.g + c.g * c.a, sum.b + c.b * c.a, sum.a + c.a};
                }
            double n = samples * samples;
            Colour& p = pixels[size_t(py) * size + px];
            p = sum.a > 0 ? Colour{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / n} : Colour{0, 0, 0, 0};
        }
    return pixels;
}

void put16(std::string& out, uint32_t v) { out += char(v & 0xFF), out += char(v >> 8 & 0xFF); }
void put32(std::string& out, uint32_t v) { put16(out, v & 0xFFFF), put16(out, v >> 16); }
uint8_t channel(double v) { return uint8_t(std::lround(std::fmin(std::fmax(v, 0.0), 1.0) * 255)); }

// A BITMAPINFOHEADER, the colour rows bottom-up in BGRA, and the AND mask.
std::string iconImage(int size) {
    std::vector<Colour> pixels = render(size);
    std::string out;
    const uint32_t maskStride = uint32_t((size + 31) / 32 * 4);
    put32(out, 40), put32(out, uint32_t(size)), put32(out, uint32_t(size * 2));
    put16(out, 1), put16(out, 32), put32(out, 0);
    put32(out, uint32_t(size * size * 4) + maskStride * uint32_t(size));
    put32(out, 0), put32(out, 0), put32(out, 0), put32(out, 0);
    for (int y = size - 1; y >= 0; --y)
        for (int x = 0; x < size; ++x) {
            const Colour& p = pixels[size_t(y) * size + x];
            out += char(channel(p.b)), out += char(channel(p.g)), out += char(channel(p.r)), out += char(channel(p.a));
        }
    for (int y = size - 1; y >= 0; --y) {
        std::string row(maskStride, '\0');
        for (int x = 0; x < size; ++x)
            if (channel(pixels[size_t(y) * size + x].a) == 0) row[size_t(x / 8)] |= char(0x80 >> (x % 8));
        out += row;
    }
    return out;
}

std::string iconFile() {
    const int sizes[] = {16, 32, 48};
    std::string directory, images;
    put16(directory, 0), put16(directory, 1), put16(directory, 3);
    uint32_t offset = 6 + 16 * 3;
    for (int size : sizes) {
        std::string image = iconImage(size);
        directory += char(size), directory += char(size), directory += '\0', directory += '\0';
        put16(directory, 1), put16(directory, 32);
        put32(directory, uint32_t(image.size())), put32(directory, offset);
        offset += uint32_t(image.size());
        images += image;
    }
    return directory + images;
}

}  // namespace

int main(int argc, char** argv) {
    bool check = false;
    char** arguments = nullptr;
    if (!parseGeneratorArguments(argc, argv, 1, check, arguments)) {
        std::cerr << "usage: make_icon [--check] ICO\n";
        return 2;
    }
    return writeOrCheck(iconFile(), arguments[0], check, std::string("make_icon ") + arguments[0]);
}
