/*
 * Loads a ROM into memory, passes it to the database parser and turns failures into messages. The
 * file is opened first and checked through its descriptor, so the checks apply to the very file
 * that is then read. The read loop below them knows only descriptors and errno values; its caller
 * adds the path and the text.
 */
#include "RomFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace zorv::tools {
namespace {

constexpr std::size_t CHUNK_SIZE = 64 * 1024;

// What `info` describes when it is not a regular file, for the refusal.
std::string notRegular(const struct stat& info) {
    return S_ISDIR(info.st_mode) ? "it is a directory" : "it is not a regular file";
}

}  // namespace

std::string quoted(const std::string& path) {
    return "'" + path + "'";
}

int readUpTo(int fd, std::vector<std::uint8_t>& bytes, std::size_t limit, bool (*stopAt)(std::uint8_t byte)) {
    // Bytes already held count towards `limit`: with 10 held and a limit of 100, the first read
    // asks for 90.
    while (bytes.size() < limit) {
        std::size_t at = bytes.size();
        std::size_t chunk = std::min(limit - at, CHUNK_SIZE);
        bytes.resize(at + chunk);
        ssize_t got = read(fd, bytes.data() + at, chunk);
        // Cuts the vector back to what arrived, a failed read counting as 0, so no filler bytes
        // stay at the end.
        bytes.resize(at + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return got < 0 ? errno : 0;
        }
        if (stopAt != nullptr && std::any_of(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end(), stopAt)) {
            return 0;
        }
    }
    return 0;
}

std::string readRomFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
    // Without O_NONBLOCK, opening a named pipe would wait for a writer before the check could refuse it.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return "cannot open " + quoted(path) + ": " + std::strerror(errno);
    }
    struct stat info {};
    std::string error;
    if (fstat(fd, &info) != 0) {
        error = "cannot open " + quoted(path) + ": " + std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        error = quoted(path) + " is not a ROM file (" + notRegular(info) + ")";
    } else if (static_cast<std::uintmax_t>(info.st_size) > MAX_ROM_SIZE) {
        error = quoted(path) + " is not a ROM file (" + std::to_string(info.st_size) +
                " bytes; a Game Boy ROM has at most " + std::to_string(MAX_ROM_SIZE) + ")";
    } else {
        // readUpTo appends and counts what is already there, so old contents must go first.
        bytes.clear();
        bytes.reserve(static_cast<std::size_t>(info.st_size));
        if (int failure = readUpTo(fd, bytes, MAX_ROM_SIZE)) {
            error = "cannot read " + quoted(path) + ": " + std::strerror(failure);
        }
    }
    // Reached by each outcome once the file is open; the messages are built by now, so close
    // cannot disturb the errno they use.
    close(fd);
    return error;
}

std::string readRom(const std::string& path, std::vector<std::uint8_t>& bytes, RomDatabase& database) {
    std::string error = readRomFile(path, bytes);
    if (!error.empty()) {
        return error;
    }
    // After a failed read `database` keeps its old value; after a failed parse it holds the result
    // that carries the error.
    database = parseRomDatabase(bytes, path);
    return database.error;
}

}  // namespace zorv::tools
