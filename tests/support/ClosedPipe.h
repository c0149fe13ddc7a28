// A standard output that no one reads any more, as `| head` leaves it: for the runs that must
// fail a write there rather than die by SIGPIPE (POSIX).
#pragma once

#include <unistd.h>

#include <csignal>

namespace zorv::test {

// In a child before its program starts (runTool's `inChild`): standard output becomes a pipe
// whose reading end is closed, and SIGPIPE does what it does by default, as a shell leaves it.
inline void closedPipeAsOutput() {
    int ends[2];
    if (pipe(ends) != 0 || dup2(ends[1], STDOUT_FILENO) < 0) _exit(127);
    close(ends[0]);
    close(ends[1]);
    std::signal(SIGPIPE, SIG_DFL);
}

}  // namespace zorv::test
