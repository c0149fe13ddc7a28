/*
 * Converts between PNG files and packed RGB pixels in memory, handing libpng's message back as
 * text when a read or write fails.
 */
#include "PngFile.h"

#include <png.h>

namespace zorv::test {

RgbImage readPng(const std::string& path) {
    RgbImage image;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) {
        image.error = "cannot read '" + path + "': " + png.message;
        return image;
    }
    // Must be set before PNG_IMAGE_SIZE, which depends on it, and makes the final read convert
    // other pixel layouts to RGB.
    png.format = PNG_FORMAT_RGB;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgb.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr)) {
        image.error = "cannot read '" + path + "': " + png.message;
    }
    return image;
}

std::string writePng(const std::string& path, const RgbImage& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGB;
    // The write call is given no buffer length, so the size is checked first: 160 x 144 pixels
    // need 69120 bytes.
    if (image.rgb.size() != static_cast<std::size_t>(PNG_IMAGE_SIZE(png))) return "no screen to save";
    if (!png_image_write_to_file(&png, path.c_str(), 0, image.rgb.data(), 0, nullptr)) {
        return "cannot write '" + path + "': " + png.message;
    }
    return "";
}

}  // namespace zorv::test
