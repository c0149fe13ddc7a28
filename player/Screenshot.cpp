#include "Screenshot.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace zorv::player {
namespace {

// A half-written PNG would pass for a screenshot; a device (/dev/full) is left alone.
void removeHalfWritten(const std::string& path) {
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) {
        std::filesystem::remove(path, error);
    }
}

// libpng's own handlers would print on standard error beside zorvPlay's one message; these keep
// the text for that message instead.
[[noreturn]] void keepError(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message;
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// As fopen's "wb", but a named pipe with no reader fails (ENXIO) instead of waiting for one, which
// may never come, after the whole run.
std::FILE* openForWriting(const std::string& path) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) {
        return nullptr;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::FILE* file = fdopen(fd, "wb");
    if (!file) {
        int error = errno;
        close(fd);
        errno = error;
    }
    return file;
}

}  // namespace

std::string writeScreenshot(const std::string& path, const std::vector<std::uint32_t>& pixels, int width, int height) {
    std::vector<png_byte> rows(static_cast<std::size_t>(width) * height * 3);
    for (std::size_t i = 0; i < pixels.size() && i * 3 < rows.size(); ++i) {
        rows[i * 3] = pixels[i] & 0xFF;
        rows[i * 3 + 1] = (pixels[i] >> 8) & 0xFF;
        rows[i * 3 + 2] = (pixels[i] >> 16) & 0xFF;
    }
    std::FILE* file = openForWriting(path);
    if (!file) {
        if (errno == ENXIO) {
            return "cannot write '" + path + "': no one reads the named pipe";
        }
        return "cannot create '" + path + "': " + std::strerror(errno);
    }
    std::string pngError = "out of memory";
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &pngError, keepError, ignoreWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        removeHalfWritten(path);
        return "cannot write '" + path + "' as PNG (" + pngError + ")";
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
        int error = errno;
        removeHalfWritten(path);
        return "cannot write '" + path + "': " + std::strerror(error);
    }
    return "";
}

}  // namespace zorv::player
