#include <fcntl.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/xattr.h>
#endif

#include <cerrno>
#include <string>
#include <vector>

#include "platform/FileCopy.h"

namespace zorv {
namespace {

// Each attribute on its own: one that cannot be read or set is left out, the others are kept.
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
        // The user may not set every one (trusted.*, some security.*).
        if (length >= 0) fsetxattr(to, name, value.data(), static_cast<std::size_t>(length), 0);
    }
#else
    (void)from;
    (void)to;
#endif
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

}  // namespace

// As an update in place would keep them: the owner and group first, since changing them can clear
// mode bits, then the permission bits, then the extended attributes (an access control list among
// them). The temporary may have been given another group by a folder that passes its own on
// (set-group-ID), so it is compared with what it got. Set-user-ID and set-group-ID bits are not
// carried over (a write in place clears them too).
void keepAttributes(int temporary, const struct stat& old, int oldFile) {
    struct stat made;
    if (fstat(temporary, &made) == 0 && (made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
        fchown(temporary, old.st_uid, old.st_gid) != 0) {
        // Not root: the group is still the user's to give when the user belongs to it.
        [[maybe_unused]] int groupOnly = fchown(temporary, static_cast<uid_t>(-1), old.st_gid);
    }
    fchmod(temporary, old.st_mode & 0777);
    if (oldFile >= 0) copyExtendedAttributes(oldFile, temporary);
}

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

}  // namespace zorv
