/*
 * Asks stat, which follows symbolic links, for the device and inode numbers; a failure yields an
 * unknown identity.
 */
#include <sys/stat.h>

#include "platform/FileIdentity.h"

namespace zorv {

FileIdentity fileIdentity(const std::string& path) {
    struct stat status;
    if (stat(path.c_str(), &status) != 0) return {};
    return {true, static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

}  // namespace zorv
