#include "PlayerInput.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "KeyboardKeys.h"
#include "RomFile.h"

namespace zorv::player {
namespace {

using tools::quoted;
using tools::readUpTo;

// The input is read no further than its first byte the keyboard cannot type in any place (a CR
// can, before a newline).
bool untypeableAnywhere(std::uint8_t byte) {
    return !isTypeable(byte) && byte != '\r';
}

// A named pipe, read as a stream that waits for its writer. Opened without blocking (a writer may
// never come, and a program that never reads must not wait for one), its reads would find no
// writer and end at once; a poll first waits until one has written or come and gone.
ssize_t readWhenWritten(void* cookie, char* buffer, std::size_t size) {
    int fd = static_cast<int>(reinterpret_cast<std::intptr_t>(cookie));
    pollfd ready{.fd = fd, .events = POLLIN, .revents = 0};
    while (poll(&ready, 1, -1) < 0) {
        if (errno != EINTR) return -1;
    }
    return read(fd, buffer, size);
}

int closePipe(void* cookie) {
    return close(static_cast<int>(reinterpret_cast<std::intptr_t>(cookie)));
}

std::FILE* namedPipeStream(int fd) {
    cookie_io_functions_t functions{.read = readWhenWritten, .write = nullptr, .seek = nullptr, .close = closePipe};
    return fopencookie(reinterpret_cast<void*>(static_cast<std::intptr_t>(fd)), "rb", functions);
}

}  // namespace

std::string openInput(const std::string& path, PlayerInput& input) {
    input.name = path.empty() ? "from standard input" : quoted(path);
    // Without O_NONBLOCK, opening a named pipe waits for a writer, though the program may never read.
    int fd = path.empty() ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return "cannot read the input " + input.name + ": " + std::strerror(errno);
    }
    if (fd != STDIN_FILENO) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    }
    struct stat info {};
    std::string error;
    if (fstat(fd, &info) != 0) {
        error = "cannot read the input " + input.name + ": " + std::strerror(errno);
    } else if (S_ISDIR(info.st_mode)) {
        error = "cannot read the input " + input.name + ": " + std::strerror(EISDIR);
    } else if (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode) || isatty(fd)) {
        if (S_ISFIFO(info.st_mode)) {
            input.identity = identityOf(info);
        }
        input.live = fd == STDIN_FILENO ? stdin : S_ISFIFO(info.st_mode) ? namedPipeStream(fd) : fdopen(fd, "rb");
        if (input.live == nullptr) {
            error = "cannot read the input " + input.name + ": " + std::strerror(errno);
        } else {
            return "";  // the typist reads it from now on
        }
    } else {
        if (S_ISREG(info.st_mode)) {
            input.identity = identityOf(info);
        }
        if (int failure = readUpTo(fd, input.bytes, MAX_INPUT_SIZE + 1, untypeableAnywhere)) {
            error = "cannot read the input " + input.name + ": " + std::strerror(failure);
        } else if (input.bytes.size() > MAX_INPUT_SIZE) {
            error = "the input " + input.name + " holds more than " + std::to_string(MAX_INPUT_SIZE) +
                    " bytes, more than zorvPlay reads before the run (a pipe is read as the program asks)";
        }
    }
    if (fd != STDIN_FILENO) {
        close(fd);
    }
    return error;
}

}  // namespace zorv::player
