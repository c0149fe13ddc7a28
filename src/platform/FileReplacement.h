// Replacing a file whole: the new bytes go into a temporary file beside it, which is renamed over
// it once complete, so that the path holds either its old bytes or all of the new ones. Where no
// rename can do it (a folder that takes no new file, a file mounted on its own, a device or a pipe)
// the complete temporary is copied into the output instead. The temporary is removed on any
// failure, and when a signal that can be caught (on Windows Ctrl-C, Ctrl-Break or closing the
// console) ends the process first.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace zorv {

enum class ReplacementWay {
    Rename,   // the temporary lies beside the target and is renamed over it (or, where the rename
              // cannot be done, copied over it)
    InPlace,  // the target's folder takes no new file: the temporary lies in the system's temporary
              // folder and is copied over the target, which stays the same file
    Stream,   // the output is no regular file (a device, a pipe, a FIFO), open in `destination`:
              // the temporary lies in the system's temporary folder and is copied into it
};

struct FileReplacement {
    std::string target;       // the file replaced: the path given, its symbolic links followed (POSIX)
    std::string name;         // the temporary's own name in its folder; empty when none exists
    std::string path;         // the temporary's path for the fixer: from `fixerFolder` when that is given,
                              // else its folder as typed and `name`
    std::string fixerFolder;  // "" (the current folder), or the temporary's folder when its path
                              // as typed would be too long for the system to open
    ReplacementWay way = ReplacementWay::Rename;
    std::FILE* stream = nullptr;  // the temporary, open for writing from openReplacement to closeReplacement
    int temporaryFolder = -1;     // POSIX: the temporary's folder, open; its name is taken in it
    int targetFolder = -1;        // POSIX: the target's folder, open (the temporary's too for Rename)
    int destination = -1;         // InPlace and Stream: the output, open for writing
};

enum class ReplacementOpen {
    Opened,        // `stream` takes the new bytes
    CannotCreate,  // a folder, a file the user may not write, or no file can be made beside it
};

// Makes a fresh temporary (a name no other file has, so that builds running at once never share
// one), open for writing: beside `path`, or where ReplacementWay says. A temporary beside an
// existing file takes its permission bits, extended attributes and, where the user may give them,
// its owner and group. Only one replacement is open at a time.
ReplacementOpen openReplacement(const std::string& path, FileReplacement& replacement);

// Closes the temporary's stream; false when a write or the close failed. The temporary stays.
bool closeReplacement(FileReplacement& replacement);

// Puts the closed temporary's bytes at the target: renamed over it, or copied as `way` says; then
// the temporary is gone. False when that fails; the temporary then stays, for discardReplacement.
// A copy over a regular file is not interrupted by signals, but it is no atomic replacement.
bool commitReplacement(FileReplacement& replacement);

// Closes and removes the temporary, if any; the target keeps its old bytes.
void discardReplacement(FileReplacement& replacement);

// The name of the `attempt`-th try at a temporary: ".zorvBuild-", eight hex digits well mixed from
// `seed` (the process and the time) and `attempt`, ".tmp".
std::string temporaryName(std::uint64_t seed, unsigned attempt);

// `folder` ("" or ending in a separator) and `name` as one path, or, when that path would pass
// `longest` bytes, `name` alone with the folder in `fixerFolder`.
void setFixerPath(FileReplacement& replacement, const std::string& folder, std::size_t longest);

}  // namespace zorv
