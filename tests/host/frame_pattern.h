#pragma once
// A pattern for tests of large patterns: a frame of living cells around an
// empty box, as RLE, whose cells are easy to find on a grid or a screen.

#include <cstdint>
#include <string>

inline std::string frameRle(const std::string& name, int32_t width, int32_t height) {
    std::string rle = (name.empty() ? "" : "#N " + name + "\n") + "x = " + std::to_string(width) +
                      ", y = " + std::to_string(height) + "\n" + std::to_string(width) + "o$";
    for (int32_t row = 1; row < height - 1; ++row) rle += "o" + std::to_string(width - 2) + "bo$";
    return rle + std::to_string(width) + "o!";
}
