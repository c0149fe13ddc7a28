#include "ImageFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#define NOMINMAX
#include <windows.h>
#endif

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

// Flags only some platforms have: binary mode on Windows; on POSIX, no controlling terminal and no
// waiting on a FIFO or device that replaced the file between the look and the open.
#ifndef O_BINARY
#define O_BINARY 0
#endif
#ifndef O_NOCTTY
#define O_NOCTTY 0
#endif
#ifndef O_NONBLOCK
#define O_NONBLOCK 0
#endif

namespace zorv::fixer {
namespace {

std::string notRegular(const std::string& path) { return "cannot open '" + path + "': not a regular file"; }

std::string failure(const std::string& what, int error) { return what + ": " + std::strerror(error); }

// Writes `size` bytes at `offset`; returns 0, or the errno of the call that failed. `written` counts
// the bytes that reached the file either way.
int writeAt(int fd, std::size_t offset, const std::uint8_t* data, std::size_t size, std::size_t& written) {
    written = 0;
    if (lseek(fd, static_cast<off_t>(offset), SEEK_SET) < 0) return errno;
    while (written < size) {
        auto count = write(fd, data + written, size - written);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return errno;
        if (count == 0) return EIO;  // a regular file takes at least one byte or says why not
        written += static_cast<std::size_t>(count);
    }
    return 0;
}

// Empty when the file is cut back to `size` bytes; otherwise the rest of a message that says so.
std::string cutBack(const ImageFile& file, std::size_t size) {
    if (ftruncate(file.descriptor, static_cast<off_t>(size)) == 0) return "";
    return failure("; and cannot cut it back to " + std::to_string(size) + " bytes", errno);
}

// Holds back the signals that would end the run while the file is changed, so that a run is all or
// nothing: one that comes in the meantime ends the process once the change is done. On Windows Ctrl-C
// is ignored meanwhile.
struct InterruptsHeld {
#ifdef _WIN32
    InterruptsHeld() { SetConsoleCtrlHandler(nullptr, TRUE); }
    ~InterruptsHeld() { SetConsoleCtrlHandler(nullptr, FALSE); }
#else
    sigset_t previous;
    InterruptsHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&held, signal);
        sigprocmask(SIG_BLOCK, &held, &previous);
    }
    ~InterruptsHeld() { sigprocmask(SIG_SETMASK, &previous, nullptr); }
#endif
    InterruptsHeld(const InterruptsHeld&) = delete;
    InterruptsHeld& operator=(const InterruptsHeld&) = delete;
};

std::string writeBytes(const ImageFile& file, const Image& original, const Image& fixed) {
    const std::size_t oldSize = original.size();
    const bool padded = fixed.size() > oldSize;
    std::size_t written = 0;
    if (padded) {
        if (int error = writeAt(file.descriptor, oldSize, fixed.data() + oldSize, fixed.size() - oldSize, written)) {
            return failure("cannot pad '" + file.path + "' to " + std::to_string(fixed.size()) + " bytes", error) +
                   cutBack(file, oldSize);
        }
    }
    // One write over the span from the first to the last changed byte: the header fields.
    std::size_t start = 0, end = oldSize;
    while (start < end && original[start] == fixed[start]) ++start;
    while (end > start && original[end - 1] == fixed[end - 1]) --end;
    if (start == end) return "";
    if (int error = writeAt(file.descriptor, start, fixed.data() + start, end - start, written)) {
        std::string message = failure("cannot write the header of '" + file.path + "'", error);
        std::size_t restored = 0;
        if (int undo = writeAt(file.descriptor, start, original.data() + start, written, restored)) {
            message += failure("; and cannot put the old header bytes back", undo);
        }
        return padded ? message + cutBack(file, oldSize) : message;
    }
    return "";
}

}  // namespace

std::string openImage(const std::string& path, ImageFile& file, Image& image) {
#ifdef SIGXFSZ
    // A file size limit then fails the write with EFBIG, which is reported and undone, instead of
    // ending the process between the padding and the header.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // Looked at before it is opened: opening a device or a FIFO can block or have effects of its own.
    struct stat status;
    if (stat(path.c_str(), &status) != 0) return failure("cannot open '" + path + "'", errno);
    if (!S_ISREG(status.st_mode)) return notRegular(path);
    int fd = open(path.c_str(), O_RDWR | O_BINARY | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return failure("cannot open '" + path + "' for writing", errno);
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        return notRegular(path);
    }
    image.clear();
    std::uint8_t block[65536];
    while (image.size() <= MAX_ROM_SIZE) {
        auto count = read(fd, block, std::min(sizeof block, MAX_ROM_SIZE + 1 - image.size()));
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) {
            int error = errno;
            close(fd);
            return failure("cannot read '" + path + "'", error);
        }
        if (count == 0) break;
        image.insert(image.end(), block, block + count);
    }
    file = ImageFile{.path = path, .descriptor = fd};
    return "";
}

std::string writeChanges(ImageFile& file, const Image& original, const Image& fixed) {
    InterruptsHeld held;
    std::string error = writeBytes(file, original, fixed);
    bool closed = close(file.descriptor) == 0;
    int closeError = errno;
    file.descriptor = -1;
    if (error.empty() && !closed) return failure("cannot close '" + file.path + "'", closeError);
    return error;
}

void closeImage(ImageFile& file) {
    if (file.descriptor >= 0) close(file.descriptor);
    file.descriptor = -1;
}

}  // namespace zorv::fixer
