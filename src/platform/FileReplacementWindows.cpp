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

constexpr DWORD SHARE_ALL = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// Ctrl-C, Ctrl-Break, the console closed: the temporary goes, then the default handler ends the
// process. It was opened with FILE_SHARE_DELETE, so that it can go while this process writes it;
// while the fixer holds it open, the fixer is ending on the same event, so a few tries are given.
BOOL WINAPI removeArmedTemporary(DWORD) {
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
    SetConsoleCtrlHandler(removeArmedTemporary, TRUE);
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

// Creates the temporary in `folder` and arms its removal; the last error says why when it fails.
HANDLE createTemporary(const std::string& folder, FileReplacement& replacement) {
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        replacement.name = temporaryName(nameSeed(), attempt);
        setFixerPath(replacement, folder, MAX_PATH);
        std::string path = folder + replacement.name;
        if (path.size() >= sizeof armedPath) break;
        std::memcpy(armedPath, path.c_str(), path.size() + 1);
        HANDLE file =
            CreateFileA(path.c_str(), GENERIC_WRITE, SHARE_ALL, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            InterlockedExchange(&armed, 1);
            return file;
        }
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    DWORD error = GetLastError();
    replacement.name.clear();
    SetLastError(error);
    return INVALID_HANDLE_VALUE;
}

// A temporary that never takes the output's place, in the system's temporary folder.
HANDLE createElsewhere(FileReplacement& replacement) {
    char folder[MAX_PATH + 1];
    DWORD length = GetTempPathA(sizeof folder, folder);
    if (length == 0 || length > MAX_PATH) return INVALID_HANDLE_VALUE;
    return createTemporary(std::string(folder, length), replacement);
}

int descriptorOf(HANDLE file) {
    if (file == INVALID_HANDLE_VALUE) return -1;
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | _O_BINARY);
    if (fd < 0) CloseHandle(file);
    return fd;
}

int openForWriting(const std::string& path) {
    return descriptorOf(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, 0, nullptr));
}

std::string temporaryPath(const FileReplacement& replacement) {
    return replacement.fixerFolder + replacement.path;
}

void removeTemporary(FileReplacement& replacement) {
    if (replacement.name.empty()) return;
    DeleteFileA(temporaryPath(replacement).c_str());
    InterlockedExchange(&armed, 0);
    replacement.name.clear();
}

// The bytes of `from` into `to`: over a file from its start, then cut to their length; into a
// device as a stream.
bool copyBytes(HANDLE from, HANDLE to, bool overFile) {
    if (overFile && SetFilePointer(to, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) return false;
    char chunk[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(from, chunk, sizeof chunk, &got, nullptr)) return false;
        if (got == 0) break;
        for (DWORD done = 0; done < got;) {
            DWORD wrote = 0;
            if (!WriteFile(to, chunk + done, got - done, &wrote, nullptr) || wrote == 0) return false;
            done += wrote;
        }
    }
    return !overFile || SetEndOfFile(to);
}

// The complete temporary copied into the open `destination`, which is then closed; the temporary
// goes once the copy is whole.
bool copyToDestination(FileReplacement& replacement, bool overFile) {
    HANDLE from =
        CreateFileA(temporaryPath(replacement).c_str(), GENERIC_READ, SHARE_ALL, nullptr, OPEN_EXISTING, 0, nullptr);
    bool copied = from != INVALID_HANDLE_VALUE;
    if (copied) {
        // Ctrl-C held back over a file: it is either as it was or whole.
        if (overFile) SetConsoleCtrlHandler(nullptr, TRUE);
        copied = copyBytes(from, reinterpret_cast<HANDLE>(_get_osfhandle(replacement.destination)), overFile);
        if (overFile) SetConsoleCtrlHandler(nullptr, FALSE);
        CloseHandle(from);
    }
    copied = _close(replacement.destination) == 0 && copied;
    replacement.destination = -1;
    if (!copied) return false;
    removeTemporary(replacement);
    return true;
}

ReplacementOpen opened(FileReplacement& replacement, HANDLE file) {
    int fd = descriptorOf(file);
    replacement.stream = fd < 0 ? nullptr : _fdopen(fd, "wb");
    if (replacement.stream != nullptr) return ReplacementOpen::Opened;
    if (fd >= 0) _close(fd);
    discardReplacement(replacement);
    return ReplacementOpen::CannotCreate;
}

// A device (NUL, CON, COM1): no file to replace; it takes the fixed image as a stream.
bool isDevice(const std::string& path, DWORD attributes) {
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        // A device name has no attributes to show either; a folder that does not exist fails later.
        return GetLastError() != ERROR_FILE_NOT_FOUND && GetLastError() != ERROR_PATH_NOT_FOUND;
    }
    HANDLE existing = CreateFileA(path.c_str(), 0, SHARE_ALL, nullptr, OPEN_EXISTING, 0, nullptr);
    if (existing == INVALID_HANDLE_VALUE) return false;
    bool disk = GetFileType(existing) == FILE_TYPE_DISK;
    CloseHandle(existing);
    return !disk;
}

}  // namespace

ReplacementOpen openReplacement(const std::string& path, FileReplacement& replacement) {
    installCleanup();
    replacement = FileReplacement{};
    replacement.target = path;
    // No name at all: the folder would take the temporary, and then nothing could be renamed.
    if (path.empty()) return ReplacementOpen::CannotCreate;
    DWORD attributes = GetFileAttributesA(path.c_str());
    bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))) {
        return ReplacementOpen::CannotCreate;
    }
    if (isDevice(path, attributes)) {
        replacement.way = ReplacementWay::Stream;
        replacement.destination = openForWriting(path);
        if (replacement.destination < 0) return ReplacementOpen::CannotCreate;
        return opened(replacement, createElsewhere(replacement));
    }
    HANDLE file = createTemporary(folderOf(path), replacement);
    if (file != INVALID_HANDLE_VALUE) return opened(replacement, file);
    // A folder that takes no new file while the file itself may be written: written over at the end.
    if (!exists || GetLastError() != ERROR_ACCESS_DENIED) return ReplacementOpen::CannotCreate;
    replacement.way = ReplacementWay::InPlace;
    replacement.destination = openForWriting(path);
    if (replacement.destination < 0) return ReplacementOpen::CannotCreate;
    return opened(replacement, createElsewhere(replacement));
}

bool commitReplacement(FileReplacement& replacement) {
    if (replacement.way != ReplacementWay::Rename) {
        return copyToDestination(replacement, replacement.way == ReplacementWay::InPlace);
    }
    if (MoveFileExA(temporaryPath(replacement).c_str(), replacement.target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        InterlockedExchange(&armed, 0);
        replacement.name.clear();
        return true;
    }
    // The rename cannot be done (another program holds the file open without letting it go): the
    // file is written over.
    replacement.destination = openForWriting(replacement.target);
    return replacement.destination >= 0 && copyToDestination(replacement, true);
}

void discardReplacement(FileReplacement& replacement) {
    if (replacement.stream != nullptr) {
        std::fclose(replacement.stream);
        replacement.stream = nullptr;
    }
    removeTemporary(replacement);
    if (replacement.destination >= 0) _close(replacement.destination);
    replacement.destination = -1;
}

}  // namespace zorv
