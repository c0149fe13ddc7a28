#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "platform/SignalCleanup.h"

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

}  // namespace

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

void armSignalCleanup(int folder, const char* name) {
    std::strncpy(armedName, name, sizeof armedName - 1);
    armedFolder = folder;
    armed = 1;
}

void disarmSignalCleanup() {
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
