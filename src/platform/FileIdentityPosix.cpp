#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileIdentity.h"

namespace zorv {

FileIdentity identityOf(const struct stat& status) {
    return {true, static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

FileIdentity fileIdentity(const std::string& path) {
    struct stat status;
    if (stat(path.c_str(), &status) != 0) return {};
    return identityOf(status);
}

FileIdentity standardOutputIdentity() {
    struct stat status;
    if (fstat(STDOUT_FILENO, &status) != 0 || S_ISCHR(status.st_mode)) return {};
    return identityOf(status);
}

}  // namespace zorv
