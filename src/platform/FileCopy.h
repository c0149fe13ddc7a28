// POSIX: what a replacement carries from one file to another, by open descriptors: the old file's
// owner, group, mode and extended attributes to the temporary, and the temporary's bytes to where
// no rename can put them.
#pragma once

#include <sys/stat.h>

namespace zorv {

// Gives the `temporary` what the `old` file had, where this user may: its owner and group, its
// permission bits (not set-user-ID and set-group-ID) and, from `oldFile` when that is open, its
// extended attributes.
void keepAttributes(int temporary, const struct stat& old, int oldFile);

// Copies the bytes of `from`, from its start, into `to`: over a regular file from its start, then
// cut to their length (`overFile`), or into a device or pipe as a stream. False when a read or a
// write fails; a full disk fails before any old byte is overwritten where the system can say so.
bool copyBytes(int from, int to, bool overFile);

}  // namespace zorv
