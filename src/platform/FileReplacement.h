// Replacing a file whole: the new bytes go into a temporary file beside it, which is renamed over
// it once complete, so that the path holds either its old bytes or all of the new ones. The
// temporary is removed on any failure, and when SIGINT, SIGTERM, SIGHUP or SIGQUIT (on Windows
// Ctrl-C, Ctrl-Break or closing the console) ends the process before the rename.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace zorv {

struct FileReplacement {
    std::string target;           // the file replaced: the path given, its symbolic links followed (POSIX)
    std::string temporary;        // beside `target`, in the folder the path names; empty when none exists
    std::FILE* stream = nullptr;  // the temporary, open for writing from openReplacement to closeReplacement
};

enum class ReplacementOpen {
    Opened,        // `stream` takes the new bytes
    InPlace,       // `path` is no regular file (a device, a FIFO): there is no file to replace, so
                   // it is written as it stands
    CannotCreate,  // a folder, a file the user may not write, or no file can be made beside it
};

// Makes a fresh temporary beside `path` (a name no other file has, so that builds running at once
// never share one), open for writing. When `path` exists, the temporary takes its permission bits
// and, where the user may give them, its owner and group. Only one replacement is open at a time.
ReplacementOpen openReplacement(const std::string& path, FileReplacement& replacement);

// Closes the temporary's stream; false when a write or the close failed. The temporary stays.
bool closeReplacement(FileReplacement& replacement);

// Renames the closed temporary over the target, which then is the new file. False when that fails;
// the temporary then stays, for discardReplacement.
bool commitReplacement(FileReplacement& replacement);

// Closes and removes the temporary, if any; the target keeps its old bytes.
void discardReplacement(FileReplacement& replacement);

// The name of the `attempt`-th try at a temporary in `folder` ("" or ending in a separator):
// ".zorvBuild-", eight hex digits well mixed from `seed` (the process and the time) and `attempt`,
// ".tmp".
std::string temporaryName(const std::string& folder, std::uint64_t seed, unsigned attempt);

// The platform's part of discardReplacement: removes the closed temporary `path` and ends its
// removal on signals.
void removeTemporary(const std::string& path);

}  // namespace zorv
