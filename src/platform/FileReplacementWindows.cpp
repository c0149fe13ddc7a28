#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdint>
#include <cstring>

#include "platform/FileReplacement.h"

namespace zorv {
namespace {

// The temporary the console's control handler removes (it runs on a thread of its own): the name is
// written before `armed` is set and cleared after it.
char armedPath[MAX_PATH + 1];
volatile LONG armed = 0;

// Ctrl-C, Ctrl-Break, the console closed: the temporary goes, then the default handler ends the
// process. It was opened with FILE_SHARE_DELETE, so that it can go while this process writes it;
// while the fixer holds it open, the fixer is ending on the same event, so a few tries are given.
BOOL WINAPI removeTemporary(DWORD) {
    for (int attempt = 0; attempt < 20 && InterlockedCompareExchange(&armed, 1, 1) == 1; ++attempt) {
        if (DeleteFileA(armedPath) || GetLastError() == ERROR_FILE_NOT_FOUND) break;
        Sleep(50);
    }
    return FALSE;
}

void installCleanup() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    SetConsoleCtrlHandler(removeTemporary, TRUE);
}

std::string folderOf(const std::string& path) {
    std::size_t separator = path.find_last_of("/\\:");
    return separator == std::string::npos ? "" : path.substr(0, separator + 1);
}

// Differs between processes and between calls.
std::uint64_t nameSeed() {
    LARGE_INTEGER now{};
    QueryPerformanceCounter(&now);
    return static_cast<std::uint64_t>(GetCurrentProcessId()) << 32 ^ static_cast<std::uint64_t>(now.QuadPart);
}

HANDLE createTemporary(const std::string& folder, std::string& name) {
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        name = temporaryName(folder, nameSeed(), attempt);
        if (name.size() >= sizeof armedPath) return INVALID_HANDLE_VALUE;
        std::memcpy(armedPath, name.c_str(), name.size() + 1);
        HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            InterlockedExchange(&armed, 1);
            return file;
        }
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    return INVALID_HANDLE_VALUE;
}

}  // namespace

ReplacementOpen openReplacement(const std::string& path, FileReplacement& replacement) {
    installCleanup();
    replacement = FileReplacement{.target = path, .temporary = "", .stream = nullptr};
    // No name at all: the folder would take the temporary, and then nothing could be renamed.
    if (path.empty()) return ReplacementOpen::CannotCreate;
    DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) return ReplacementOpen::CannotCreate;
        // A device (NUL, CON, COM1) is written as it stands.
        HANDLE existing = CreateFileA(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
        if (existing != INVALID_HANDLE_VALUE) {
            bool disk = GetFileType(existing) == FILE_TYPE_DISK;
            CloseHandle(existing);
            if (!disk) return ReplacementOpen::InPlace;
        }
    } else if (GetLastError() != ERROR_FILE_NOT_FOUND) {
        // A device name has no attributes to show either; a folder that does not exist fails below.
        if (GetLastError() != ERROR_PATH_NOT_FOUND) return ReplacementOpen::InPlace;
    }
    HANDLE file = createTemporary(folderOf(path), replacement.temporary);
    if (file == INVALID_HANDLE_VALUE) {
        replacement.temporary.clear();
        return ReplacementOpen::CannotCreate;
    }
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | _O_BINARY);
    if (fd < 0) CloseHandle(file);
    replacement.stream = fd < 0 ? nullptr : _fdopen(fd, "wb");
    if (replacement.stream == nullptr) {
        if (fd >= 0) _close(fd);
        discardReplacement(replacement);
        return ReplacementOpen::CannotCreate;
    }
    return ReplacementOpen::Opened;
}

bool commitReplacement(FileReplacement& replacement) {
    if (!MoveFileExA(replacement.temporary.c_str(), replacement.target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        return false;
    }
    InterlockedExchange(&armed, 0);
    replacement.temporary.clear();
    return true;
}

void removeTemporary(const std::string& path) {
    DeleteFileA(path.c_str());
    InterlockedExchange(&armed, 0);
}

}  // namespace zorv
