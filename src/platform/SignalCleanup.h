// POSIX: the one temporary that a signal removes before it ends the process. Every signal that
// would end the process and can be caught gets a handler that removes the armed temporary, then
// hands the signal on to what was there before (the default action, or a sanitizer's handler).
#pragma once

#include <signal.h>

namespace zorv {

// Installs the handlers, once. A signal the process was started ignoring stays ignored.
void installSignalCleanup();

// The temporary `name` (at most 63 bytes) in the folder open as `folder` is what a signal removes,
// until disarmed. Call both while signals are held.
void armSignalCleanup(int folder, const char* name);
void disarmSignalCleanup();

// Holds back, for its lifetime, the signals that come from outside (not those of a fault in the
// process itself): one that comes meanwhile is handled once it ends.
struct SignalsHeld {
    sigset_t previous;
    SignalsHeld();
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;
};

}  // namespace zorv
