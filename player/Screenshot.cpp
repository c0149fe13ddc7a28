#include "Screenshot.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace zorv::player {

std::string writeScreenshot(const std::string& path, const std::vector<std::uint32_t>& pixels, int width,
                            int height) {
    std::vector<png_byte> rows(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t i = 0; i < pixels.size() && i * 3 < rows.size(); ++i) {
        rows[i * 3] = pixels[i] & 0xFF;
        rows[i * 3 + 1] = (pixels[i] >> 8) & 0xFF;
        rows[i * 3 + 2] = (pixels[i] >> 16) & 0xFF;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return "cannot create '" + path + "': " + std::strerror(errno);
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        return "cannot write '" + path + "' as PNG";
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        png_write_row(png, &rows[static_cast<std::size_t>(y) * width * 3]);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    if (std::fclose(file) != 0) {
        return "cannot write '" + path + "': " + std::strerror(errno);
    }
    return "";
}

}  // namespace zorv::player
