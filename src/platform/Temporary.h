// POSIX: the one temporary file a replacement makes, under a name no other file has, and removed
// by any signal that would end the process and can be caught: the handler removes it, then hands
// the signal on to what was there before (the default action, or a sanitizer's handler). A signal
// the process was started ignoring stays ignored.
#pragma once

#include <signal.h>
#include <sys/types.h>

#include <string>

namespace zorv {

// Creates the temporary in the folder open as `folder`, with `mode` less the umask, and makes it
// what a signal removes; its name goes into `name`. -1, with errno set and `name` empty, when
// none can be made.
int createTemporary(int folder, mode_t mode, std::string& name);

// Removes the temporary `name` in `folder`; no signal removes anything after.
void removeTemporary(int folder, const std::string& name);

// Once the temporary has been renamed away: no signal removes anything after. Call it while
// signals are held, right after the rename.
void forgetTemporary();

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
