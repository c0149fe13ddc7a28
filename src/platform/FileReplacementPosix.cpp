#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>

#include "platform/FileReplacement.h"

#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif

namespace zorv {
namespace {

// The temporary a signal handler removes: the name is written before `armed` is set and cleared
// after it, each with the signals blocked.
char armedPath[4096];
volatile std::sig_atomic_t armed = 0;

const int CLEANUP_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void removeTemporaryAndReraise(int signal) {
    if (armed) unlink(armedPath);
    // SA_RESETHAND has put the default action back: raised again, the signal ends the process as
    // it would have, once this handler returns.
    raise(signal);
}

void installCleanup() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    for (int signal : CLEANUP_SIGNALS) {
        struct sigaction previous {};
        // A signal the process was started ignoring (nohup, a background job) stays ignored.
        if (sigaction(signal, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = removeTemporaryAndReraise;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        sigaction(signal, &action, nullptr);
    }
#ifdef SIGXFSZ
    // Past a file size limit a write then fails with EFBIG, which is reported and cleaned up,
    // instead of ending the process with the temporary left behind.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

// Holds SIGINT and friends back while the temporary's existence and `armed` change together.
struct SignalsHeld {
    sigset_t previous;
    SignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (int signal : CLEANUP_SIGNALS) sigaddset(&held, signal);
        sigprocmask(SIG_BLOCK, &held, &previous);
    }
    ~SignalsHeld() {
        sigprocmask(SIG_SETMASK, &previous, nullptr);
    }
};

std::string folderOf(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// The path with its symbolic links followed, each a step at a time, so that a link whose target
// does not exist yet still leads to where the file is to be made (as opening it for writing would).
std::string followLinks(std::string path) {
    for (int hop = 0; hop < 40; ++hop) {
        struct stat status;
        if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) break;
        char link[4096];
        ssize_t length = readlink(path.c_str(), link, sizeof link - 1);
        if (length < 0) break;
        std::string leadsTo(link, static_cast<std::size_t>(length));
        path = leadsTo.starts_with('/') ? leadsTo : folderOf(path) + leadsTo;
    }
    return path;
}

// Differs between processes and between calls.
std::uint64_t nameSeed() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::uint64_t>(getpid()) << 32 ^ static_cast<std::uint64_t>(now.tv_sec) << 30 ^
           static_cast<std::uint64_t>(now.tv_nsec);
}

// Creates the temporary with no other file's name, arms the cleanup; -1 when none can be made.
int createTemporary(const std::string& folder, std::string& name) {
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        name = temporaryName(folder, nameSeed(), attempt);
        if (name.size() >= sizeof armedPath) return -1;
        SignalsHeld held;
        // 0666 and the umask: the mode "wb" would give a new file.
        int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd >= 0) {
            std::memcpy(armedPath, name.c_str(), name.size() + 1);
            armed = 1;
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    return -1;
}

}  // namespace

ReplacementOpen openReplacement(const std::string& path, FileReplacement& replacement) {
    installCleanup();
    replacement = FileReplacement{.target = followLinks(path), .temporary = "", .stream = nullptr};
    // No name at all: the folder would take the temporary, and then nothing could be renamed.
    if (path.empty()) return ReplacementOpen::CannotCreate;
    struct stat old;
    bool exists = stat(replacement.target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return ReplacementOpen::CannotCreate;
    if (exists && S_ISDIR(old.st_mode)) return ReplacementOpen::CannotCreate;
    if (exists && !S_ISREG(old.st_mode)) return ReplacementOpen::InPlace;
    // A file the user may not write is not replaced behind its back either.
    if (exists && faccessat(AT_FDCWD, replacement.target.c_str(), W_OK, AT_EACCESS) != 0) {
        return ReplacementOpen::CannotCreate;
    }
    int fd = createTemporary(folderOf(replacement.target), replacement.temporary);
    if (fd < 0) {
        replacement.temporary.clear();
        return ReplacementOpen::CannotCreate;
    }
    if (exists) {
        // As an update in place would keep them, where this user may: the owner and group first,
        // since changing them can clear mode bits. Set-user-ID and set-group-ID bits are not
        // carried over (a write in place clears them too).
        if ((old.st_uid != geteuid() || old.st_gid != getegid()) && fchown(fd, old.st_uid, old.st_gid) != 0) {
            [[maybe_unused]] int groupOnly = fchown(fd, static_cast<uid_t>(-1), old.st_gid);
        }
        fchmod(fd, old.st_mode & 0777);
    }
    replacement.stream = fdopen(fd, "wb");
    if (replacement.stream == nullptr) {
        close(fd);
        discardReplacement(replacement);
        return ReplacementOpen::CannotCreate;
    }
    return ReplacementOpen::Opened;
}

bool commitReplacement(FileReplacement& replacement) {
    SignalsHeld held;
    if (rename(replacement.temporary.c_str(), replacement.target.c_str()) != 0) return false;
    armed = 0;
    replacement.temporary.clear();
    return true;
}

void removeTemporary(const std::string& path) {
    SignalsHeld held;
    unlink(path.c_str());
    armed = 0;
}

}  // namespace zorv
