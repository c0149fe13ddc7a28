#include "PlayerFiles.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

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

FileIdentity identityOf(const struct stat& info) {
    return {.known = true, .device = info.st_dev, .inode = info.st_ino};
}

// The file `path` names, its links followed; unknown when there is none.
FileIdentity identityAt(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? identityOf(info) : FileIdentity{};
}

bool sameFile(const FileIdentity& a, const FileIdentity& b) {
    return a.known && b.known && a.device == b.device && a.inode == b.inode;
}

// `path` from the root, with its links, dots and detours resolved as far as it exists; empty when
// that fails. A relative path goes from the working folder first: its first name need not exist.
std::filesystem::path resolved(const std::string& path) {
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(path, error);
    std::filesystem::path canonical = error ? absolute : std::filesystem::weakly_canonical(absolute, error);
    return error ? std::filesystem::path() : canonical;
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

std::string checkScreenshotPath(const std::string& path) {
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    // A bare name such as shot.png has an empty parent path, which stat would reject, so the
    // current folder stands in.
    if (folder.empty()) {
        folder = ".";
    }
    std::string refusal = "cannot save the screenshot " + quoted(path) + " (";
    std::string inFolder = refusal + "folder " + quoted(folder.string()) + ": ";
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0) {
        return inFolder + std::strerror(errno) + ")";
    }
    if (!S_ISDIR(info.st_mode)) {
        return inFolder + std::strerror(ENOTDIR) + ")";
    }
    // Creating a file takes both write and search permission on its folder.
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
        return inFolder + std::strerror(errno) + ")";
    }
    // A failing stat is no error here, since the screenshot need not exist yet.
    if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        return refusal + std::strerror(EISDIR) + ")";
    }
    return "";
}

std::string checkScreenshotTarget(const std::string& path, const std::string& romPath, const FileIdentity& input) {
    struct stat target {};
    if (stat(path.c_str(), &target) != 0 || !(S_ISREG(target.st_mode) || S_ISFIFO(target.st_mode))) {
        return "";  // nothing there yet, or nothing the run reads
    }
    std::string refusal = "cannot save the screenshot " + quoted(path) + " (it is ";
    if (sameFile(identityAt(romPath), identityOf(target))) {
        return refusal + "the ROM)";
    }
    if (sameFile(input, identityOf(target))) {
        return refusal + "the input)";
    }
    return "";
}

std::string checkScreenshotsApart(const std::vector<std::string>& paths) {
    // The same path however spelled, for a file not made yet; else the same file by any name.
    auto oneFile = [](const std::string& a, const std::string& b) {
        std::filesystem::path resolvedA = resolved(a);
        return (!resolvedA.empty() && resolvedA == resolved(b)) || sameFile(identityAt(a), identityAt(b));
    };
    for (std::size_t i = 0; i < paths.size(); ++i) {
        for (std::size_t j = 0; j < i; ++j) {
            if (oneFile(paths[j], paths[i])) {
                return "cannot save two screenshots into one file, " + quoted(paths[j]) +
                       (paths[j] == paths[i] ? "" : " and " + quoted(paths[i]));
            }
        }
    }
    return "";
}

}  // namespace zorv::player
