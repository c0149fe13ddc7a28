// Screenshots as PNG files (8-bit RGB), through libpng's simplified interface.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zorv::test {

struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // 3 bytes a pixel, row by row
    std::string error;              // set when the file could not be read
};

RgbImage readPng(const std::string& path);

// "" or a message.
std::string writePng(const std::string& path, const RgbImage& image);

}  // namespace zorv::test
