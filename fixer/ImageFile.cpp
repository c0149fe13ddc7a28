#include "ImageFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace zorv::fixer {

std::string readImage(const std::string& path, Image& image) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        return "cannot open '" + path + "': " + std::strerror(errno);
    }
    image.clear();
    std::uint8_t block[65536];
    std::size_t count = 0;
    while ((count = std::fread(block, 1, sizeof block, file)) > 0) {
        image.insert(image.end(), block, block + count);
    }
    bool failed = std::ferror(file);
    int error = errno;
    std::fclose(file);
    if (failed) {
        return "cannot read '" + path + "': " + std::strerror(error);
    }
    return "";
}

std::string replaceImage(const std::string& path, const Image& image) {
    // Same directory as the image, so that the rename stays within one file system.
    std::string temporary = path + ".rgbfix-" + std::to_string(getpid());
    int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0) {
        return "cannot create '" + temporary + "': " + std::strerror(errno);
    }
    std::size_t written = 0;
    while (written < image.size()) {
        ssize_t count = write(fd, image.data() + written, image.size() - written);
        if (count < 0) {
            if (errno == EINTR) continue;
            break;
        }
        written += static_cast<std::size_t>(count);
    }
    int writeError = errno;
    bool closed = close(fd) == 0;
    if (written < image.size() || !closed) {
        unlink(temporary.c_str());
        return "cannot write '" + temporary + "': " + std::strerror(closed ? writeError : errno);
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        int error = errno;
        unlink(temporary.c_str());
        return "cannot replace '" + path + "': " + std::strerror(error);
    }
    return "";
}

}  // namespace zorv::fixer
