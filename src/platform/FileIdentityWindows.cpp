#include <windows.h>

#include "platform/FileIdentity.h"

namespace zorv {

FileIdentity fileIdentity(const std::string& path) {
    // No access asked for, every sharing allowed: it works on a file another program holds open.
    // FILE_FLAG_BACKUP_SEMANTICS opens folders as well.
    HANDLE file = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    BY_HANDLE_FILE_INFORMATION information;
    bool read = GetFileInformationByHandle(file, &information);
    CloseHandle(file);
    if (!read) return {};
    return {true, information.dwVolumeSerialNumber,
            static_cast<std::uint64_t>(information.nFileIndexHigh) << 32 | information.nFileIndexLow};
}

}  // namespace zorv
