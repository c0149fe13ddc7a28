// Whether two paths name one file, however they are spelt: "./a.bf" and "a.bf", a hard link, a
// symbolic link and its target.
#pragma once

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <cstdint>
#include <string>

namespace zorv {

struct FileIdentity {
    bool known = false;        // false: the path names no file that can be looked at
    std::uint64_t device = 0;  // POSIX: st_dev; Windows: the volume's serial number
    std::uint64_t index = 0;   // POSIX: st_ino; Windows: the file index
};

// The identity of the file `path` names, its symbolic links followed.
FileIdentity fileIdentity(const std::string& path);

#ifndef _WIN32
// The identity of the file a stat or fstat described.
FileIdentity identityOf(const struct stat& status);
#endif

// The identity of the file or pipe (POSIX) this process's standard output writes to; none for a
// device (a terminal, /dev/null), where bytes are not kept to be mixed up.
FileIdentity standardOutputIdentity();

inline bool sameFile(const FileIdentity& a, const FileIdentity& b) {
    return a.known && b.known && a.device == b.device && a.index == b.index;
}

}  // namespace zorv
