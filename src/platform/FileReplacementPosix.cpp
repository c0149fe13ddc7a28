#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/FileCopy.h"
#include "platform/FileReplacement.h"
#include "platform/Temporary.h"

#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif
#ifndef PATH_MAX
#define PATH_MAX 4096
#endif

namespace zorv {
namespace {

// A folder is opened only to name files in it; O_PATH needs no right to read its list.
#if defined(__linux__) && defined(O_PATH)
constexpr int FOLDER_FLAGS = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int FOLDER_FLAGS = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string nameOf(const std::string& path) {
    return path.substr(folderOf(path).size());
}

int openFolder(const std::string& folder) {
    return open(folder.empty() ? "." : folder.c_str(), FOLDER_FLAGS);
}

// The path with its symbolic links followed, each a step at a time, so that a link whose target
// does not exist yet still leads to where the file is to be made (as opening it for writing would).
std::string followLinks(std::string path) {
    for (int hop = 0; hop < 40; ++hop) {
        struct stat status;
        if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) break;
        char link[PATH_MAX];
        ssize_t length = readlink(path.c_str(), link, sizeof link - 1);
        if (length < 0) break;
        std::string leadsTo(link, static_cast<std::size_t>(length));
        path = leadsTo.starts_with('/') ? leadsTo : folderOf(path) + leadsTo;
    }
    return path;
}

// A temporary that never takes the output's place: in the system's temporary folder, for this
// user alone.
int createElsewhere(FileReplacement& replacement) {
    const char* system = std::getenv("TMPDIR");
    std::string folder = system != nullptr && *system != '\0' ? system : "/tmp";
    if (!folder.ends_with('/')) folder += '/';
    replacement.temporaryFolder = openFolder(folder);
    if (replacement.temporaryFolder < 0) return -1;
    int fd = createTemporary(replacement.temporaryFolder, 0600, replacement.name);
    if (fd >= 0) setFixerPath(replacement, folder, PATH_MAX);
    return fd;
}

// The old file's owner, group, mode and extended attributes, as far as they can be given.
void keepOldAttributes(int temporary, const struct stat& old, const FileReplacement& replacement) {
    int oldFile = openat(replacement.targetFolder, nameOf(replacement.target).c_str(),
                         O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    keepAttributes(temporary, old, oldFile);
    if (oldFile >= 0) close(oldFile);
}

void closeFolders(FileReplacement& replacement) {
    if (replacement.targetFolder >= 0 && replacement.targetFolder != replacement.temporaryFolder) {
        close(replacement.targetFolder);
    }
    if (replacement.temporaryFolder >= 0) close(replacement.temporaryFolder);
    replacement.temporaryFolder = replacement.targetFolder = -1;
}

void removeTheTemporary(FileReplacement& replacement) {
    if (replacement.name.empty()) return;
    removeTemporary(replacement.temporaryFolder, replacement.name);
    replacement.name.clear();
}

// The complete temporary copied into the open `destination`, which is then closed; the temporary
// goes once the copy is whole.
bool copyToDestination(FileReplacement& replacement, bool overFile) {
    int from = openat(replacement.temporaryFolder, replacement.name.c_str(), O_RDONLY | O_CLOEXEC);
    bool copied = from >= 0;
    if (copied && overFile) {
        // Not cut short by a signal: the file is either as it was or whole.
        SignalsHeld held;
        copied = copyBytes(from, replacement.destination, true);
    } else if (copied) {
        copied = copyBytes(from, replacement.destination, false);
    }
    if (from >= 0) close(from);
    copied = close(replacement.destination) == 0 && copied;
    replacement.destination = -1;
    if (!copied) return false;
    removeTheTemporary(replacement);
    closeFolders(replacement);
    return true;
}

ReplacementOpen opened(FileReplacement& replacement, int fd) {
    replacement.stream = fd < 0 ? nullptr : fdopen(fd, "wb");
    if (replacement.stream != nullptr) return ReplacementOpen::Opened;
    if (fd >= 0) close(fd);
    discardReplacement(replacement);
    return ReplacementOpen::CannotCreate;
}

}  // namespace

ReplacementOpen openReplacement(const std::string& path, FileReplacement& replacement) {
    replacement = FileReplacement{};
    replacement.target = path;
    // No name at all: the folder would take the temporary, and then nothing could be renamed.
    if (path.empty()) return ReplacementOpen::CannotCreate;
    // Every link followed by the system, also a /dev/fd one that names a pipe.
    struct stat old;
    bool exists = stat(path.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return ReplacementOpen::CannotCreate;
    if (exists && S_ISDIR(old.st_mode)) return ReplacementOpen::CannotCreate;
    if (exists && !S_ISREG(old.st_mode)) {
        // Opened first, as "wb" would (a FIFO waits for its reader here), then fixed elsewhere.
        replacement.way = ReplacementWay::Stream;
        replacement.destination = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (replacement.destination < 0) return ReplacementOpen::CannotCreate;
        return opened(replacement, createElsewhere(replacement));
    }
    replacement.target = followLinks(path);
    // A file the user may not write is not replaced behind its back either.
    if (exists && faccessat(AT_FDCWD, replacement.target.c_str(), W_OK, AT_EACCESS) != 0) {
        return ReplacementOpen::CannotCreate;
    }
    const std::string folder = folderOf(replacement.target);
    replacement.targetFolder = openFolder(folder);
    if (replacement.targetFolder < 0) return ReplacementOpen::CannotCreate;
    replacement.temporaryFolder = replacement.targetFolder;
    int fd = createTemporary(replacement.temporaryFolder, 0666, replacement.name);  // "wb": 0666 and the umask
    if (fd >= 0) {
        setFixerPath(replacement, folder, PATH_MAX);
        if (exists) keepOldAttributes(fd, old, replacement);
        return opened(replacement, fd);
    }
    // A folder that takes no new file (no right to write it, or on a read-only mount) while the
    // file itself may be written: the file is written over once the image is complete.
    if (!exists || (errno != EACCES && errno != EPERM && errno != EROFS)) {
        closeFolders(replacement);
        return ReplacementOpen::CannotCreate;
    }
    replacement.way = ReplacementWay::InPlace;
    replacement.temporaryFolder = -1;
    replacement.destination =
        openat(replacement.targetFolder, nameOf(replacement.target).c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (replacement.destination < 0) {
        closeFolders(replacement);
        return ReplacementOpen::CannotCreate;
    }
    return opened(replacement, createElsewhere(replacement));
}

bool commitReplacement(FileReplacement& replacement) {
    if (replacement.way != ReplacementWay::Rename) {
        return copyToDestination(replacement, replacement.way == ReplacementWay::InPlace);
    }
    const std::string targetName = nameOf(replacement.target);
    {
        SignalsHeld held;
        if (renameat(replacement.temporaryFolder, replacement.name.c_str(), replacement.targetFolder,
                     targetName.c_str()) == 0) {
            forgetTemporary();
            replacement.name.clear();
            closeFolders(replacement);
            return true;
        }
    }
    // The rename cannot be done (a file mounted on its own gives EBUSY): the file is written over.
    replacement.destination = openat(replacement.targetFolder, targetName.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    return replacement.destination >= 0 && copyToDestination(replacement, true);
}

void discardReplacement(FileReplacement& replacement) {
    if (replacement.stream != nullptr) {
        std::fclose(replacement.stream);
        replacement.stream = nullptr;
    }
    removeTheTemporary(replacement);
    if (replacement.destination >= 0) close(replacement.destination);
    replacement.destination = -1;
    closeFolders(replacement);
}

}  // namespace zorv
