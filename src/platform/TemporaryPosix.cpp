#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>

#include "platform/FileReplacement.h"
#include "platform/Temporary.h"

#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif

#ifndef NSIG
#define NSIG 65
#endif

namespace zorv {
namespace {

// Written before `armed` is set and cleared after it, with the signals held.
char armedName[64];
volatile std::sig_atomic_t armedFolder = -1;
volatile std::sig_atomic_t armed = 0;

struct sigaction previousAction[NSIG];

// The signals whose default action ends the process; SIGKILL and SIGSTOP cannot be caught.
const int FAULT_SIGNALS[] = {SIGILL, SIGTRAP, SIGBUS, SIGFPE, SIGSEGV, SIGSYS};
const int OUTSIDE_SIGNALS[] = {
    SIGHUP,    SIGINT, SIGQUIT, SIGABRT, SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGVTALRM, SIGPROF,
#ifdef SIGIO
    SIGIO,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};

sigset_t outsideSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int signal : OUTSIDE_SIGNALS) sigaddset(&set, signal);
#ifdef SIGRTMIN
    for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) sigaddset(&set, signal);
#endif
    return set;
}

void removeTemporaryAndHandOn(int signal) {
    int error = errno;
    if (armed) unlinkat(armedFolder, armedName, 0);
    armed = 0;
    // The signal is held while this runs: raised again, it reaches the previous action once this
    // handler returns. A fault comes back by itself when its instruction runs again.
    sigaction(signal, &previousAction[signal], nullptr);
    raise(signal);
    errno = error;
}

void install(int signal, const sigset_t& mask) {
    if (signal <= 0 || signal >= NSIG || sigaction(signal, nullptr, &previousAction[signal]) != 0) return;
    if (!(previousAction[signal].sa_flags & SA_SIGINFO) && previousAction[signal].sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_handler = removeTemporaryAndHandOn;
    action.sa_mask = mask;
    sigaction(signal, &action, nullptr);
}

void installSignalCleanup() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    sigset_t every = outsideSignals();
    for (int signal : FAULT_SIGNALS) sigaddset(&every, signal);
    for (int signal = 1; signal < NSIG; ++signal) {
        if (sigismember(&every, signal) == 1) install(signal, every);
    }
#ifdef SIGXFSZ
    // Past a file size limit a write then fails with EFBIG, which is reported and cleaned up,
    // instead of ending the process with the temporary left behind.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

// Differs between processes and between calls.
std::uint64_t nameSeed() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::uint64_t>(getpid()) << 32 ^ static_cast<std::uint64_t>(now.tv_sec) << 30 ^
           static_cast<std::uint64_t>(now.tv_nsec);
}

}  // namespace

int createTemporary(int folder, mode_t mode, std::string& name) {
    installSignalCleanup();
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        name = temporaryName(nameSeed(), attempt);
        // The file and the handler's knowledge of it come into being together.
        SignalsHeld held;
        int fd = openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, mode);
        if (fd >= 0) {
            std::strncpy(armedName, name.c_str(), sizeof armedName - 1);
            armedFolder = folder;
            armed = 1;
            return fd;
        }
        if (errno != EEXIST) break;
    }
    int error = errno;
    name.clear();
    errno = error;
    return -1;
}

void removeTemporary(int folder, const std::string& name) {
    SignalsHeld held;
    unlinkat(folder, name.c_str(), 0);
    armed = 0;
}

void forgetTemporary() {
    armed = 0;
}

SignalsHeld::SignalsHeld() {
    sigset_t held = outsideSignals();
    sigprocmask(SIG_BLOCK, &held, &previous);
}

SignalsHeld::~SignalsHeld() {
    sigprocmask(SIG_SETMASK, &previous, nullptr);
}

}  // namespace zorv
