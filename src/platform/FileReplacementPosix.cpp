#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/xattr.h>
#endif

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/FileReplacement.h"
#include "platform/SignalCleanup.h"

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

// Differs between processes and between calls.
std::uint64_t nameSeed() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::uint64_t>(getpid()) << 32 ^ static_cast<std::uint64_t>(now.tv_sec) << 30 ^
           static_cast<std::uint64_t>(now.tv_nsec);
}

// Creates the temporary in `folder` with no other file's name and arms its removal; -1 with errno
// set when none can be made.
int createTemporary(int folder, mode_t mode, std::string& name) {
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        name = temporaryName(nameSeed(), attempt);
        SignalsHeld held;
        int fd = openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, mode);
        if (fd >= 0) {
            armSignalCleanup(folder, name.c_str());
            return fd;
        }
        if (errno != EEXIST) {
            int error = errno;
            name.clear();
            errno = error;
            return -1;
        }
    }
    name.clear();
    errno = EEXIST;
    return -1;
}

// A temporary that never takes the output's place: in the system's temporary folder, for this
// user alone.
int createElsewhere(FileReplacement& replacement) {
    const char* system = std::getenv("TMPDIR");
    std::string folder = system != nullptr && *system != '\0' ? system : "/tmp";
    if (!folder.ends_with('/')) folder += '/';
    replacement.folder = openFolder(folder);
    if (replacement.folder < 0) return -1;
    int fd = createTemporary(replacement.folder, 0600, replacement.name);
    if (fd >= 0) setFixerPath(replacement, folder, PATH_MAX);
    return fd;
}

void copyExtendedAttributes(int from, int to) {
#ifdef __linux__
    ssize_t size = flistxattr(from, nullptr, 0);
    if (size <= 0) return;
    std::vector<char> names(static_cast<std::size_t>(size));
    size = flistxattr(from, names.data(), names.size());
    for (ssize_t at = 0; at < size; at += static_cast<ssize_t>(std::char_traits<char>::length(&names[at])) + 1) {
        const char* name = &names[at];
        ssize_t length = fgetxattr(from, name, nullptr, 0);
        if (length < 0) continue;
        std::vector<char> value(static_cast<std::size_t>(length));
        length = fgetxattr(from, name, value.data(), value.size());
        // One the user may not set (a trusted.* or security.* attribute) is left out.
        if (length >= 0) fsetxattr(to, name, value.data(), static_cast<std::size_t>(length), 0);
    }
#else
    (void)from;
    (void)to;
#endif
}

// As an update in place would keep them, where this user may: the owner and group first, since
// changing them can clear mode bits, then the permission bits, then the extended attributes (an
// access control list among them). The temporary may have been given another group by a folder
// that passes its own on (set-group-ID), so it is compared with what it got. Set-user-ID and
// set-group-ID bits are not carried over (a write in place clears them too).
void keepAttributes(int temporary, const struct stat& old, const FileReplacement& replacement) {
    struct stat made;
    if (fstat(temporary, &made) == 0 && (made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
        fchown(temporary, old.st_uid, old.st_gid) != 0) {
        // Not root: the group is still the user's to give when the user belongs to it.
        [[maybe_unused]] int groupOnly = fchown(temporary, static_cast<uid_t>(-1), old.st_gid);
    }
    fchmod(temporary, old.st_mode & 0777);
    int oldFile = openat(replacement.targetFolder, nameOf(replacement.target).c_str(),
                         O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (oldFile < 0) return;
    copyExtendedAttributes(oldFile, temporary);
    close(oldFile);
}

bool writeAll(int fd, const char* bytes, std::size_t size, off_t at, bool positioned) {
    while (size > 0) {
        ssize_t count = positioned ? pwrite(fd, bytes, size, at) : write(fd, bytes, size);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) return false;
        bytes += count;
        size -= static_cast<std::size_t>(count);
        at += count;
    }
    return true;
}

// The temporary's bytes into `to`: over a regular file from its start, then cut to their length;
// into a device or pipe as a stream.
bool copyBytes(int from, int to, bool overFile) {
    struct stat status;
    if (fstat(from, &status) != 0) return false;
#if defined(__linux__) && defined(FALLOC_FL_KEEP_SIZE)
    // The room taken first: a full disk then fails the copy before any old byte is overwritten.
    if (overFile && fallocate(to, FALLOC_FL_KEEP_SIZE, 0, status.st_size) != 0 &&
        (errno == ENOSPC || errno == EDQUOT)) {
        return false;
    }
#endif
    char chunk[65536];
    off_t at = 0;
    for (;;) {
        ssize_t got = read(from, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) break;
        if (!writeAll(to, chunk, static_cast<std::size_t>(got), at, overFile)) return false;
        at += got;
    }
    return !overFile || ftruncate(to, at) == 0;
}

void closeFolders(FileReplacement& replacement) {
    if (replacement.targetFolder >= 0 && replacement.targetFolder != replacement.folder) {
        close(replacement.targetFolder);
    }
    if (replacement.folder >= 0) close(replacement.folder);
    replacement.folder = replacement.targetFolder = -1;
}

void removeTemporary(FileReplacement& replacement) {
    if (replacement.name.empty()) return;
    SignalsHeld held;
    unlinkat(replacement.folder, replacement.name.c_str(), 0);
    disarmSignalCleanup();
    replacement.name.clear();
}

// The complete temporary copied into the open `destination`, which is then closed; the temporary
// goes once the copy is whole.
bool copyToDestination(FileReplacement& replacement, bool overFile) {
    int from = openat(replacement.folder, replacement.name.c_str(), O_RDONLY | O_CLOEXEC);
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
    removeTemporary(replacement);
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
    installSignalCleanup();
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
    replacement.folder = replacement.targetFolder;
    int fd = createTemporary(replacement.folder, 0666, replacement.name);  // "wb": 0666 and the umask
    if (fd >= 0) {
        setFixerPath(replacement, folder, PATH_MAX);
        if (exists) keepAttributes(fd, old, replacement);
        return opened(replacement, fd);
    }
    // A folder that takes no new file (no right to write it, or on a read-only mount) while the
    // file itself may be written: the file is written over once the image is complete.
    if (!exists || (errno != EACCES && errno != EPERM && errno != EROFS)) {
        closeFolders(replacement);
        return ReplacementOpen::CannotCreate;
    }
    replacement.way = ReplacementWay::InPlace;
    replacement.folder = -1;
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
        if (renameat(replacement.folder, replacement.name.c_str(), replacement.folder, targetName.c_str()) == 0) {
            disarmSignalCleanup();
            replacement.name.clear();
            closeFolders(replacement);
            return true;
        }
    }
    // The rename cannot be done (a file mounted on its own gives EBUSY): the file is written over.
    replacement.destination = openat(replacement.folder, targetName.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    return replacement.destination >= 0 && copyToDestination(replacement, true);
}

void discardReplacement(FileReplacement& replacement) {
    if (replacement.stream != nullptr) {
        std::fclose(replacement.stream);
        replacement.stream = nullptr;
    }
    removeTemporary(replacement);
    if (replacement.destination >= 0) close(replacement.destination);
    replacement.destination = -1;
    closeFolders(replacement);
}

}  // namespace zorv
