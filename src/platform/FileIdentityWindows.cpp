#include <windows.h>

#include "platform/FileIdentity.h"

namespace zorv {

namespace {

// A file's identity by an open handle; none for a console or a pipe.
FileIdentity identityOf(HANDLE file) {
    BY_HANDLE_FILE_INFORMATION information;
    if (!GetFileInformationByHandle(file, &information)) return {};
    return {true, information.dwVolumeSerialNumber,
            static_cast<std::uint64_t>(information.nFileIndexHigh) << 32 | information.nFileIndexLow};
}

}  // namespace

FileIdentity fileIdentity(const std::string& path) {
    // No access asked for, every sharing allowed: it works on a file another program holds open.
    // FILE_FLAG_BACKUP_SEMANTICS opens folders as well.
    HANDLE file = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    FileIdentity identity = identityOf(file);
    CloseHandle(file);
    return identity;
}

FileIdentity standardOutputIdentity() {
    HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (output == INVALID_HANDLE_VALUE || output == nullptr) return {};
    return identityOf(output);
}

}  // namespace zorv
