// Starting another program and waiting for it.
#pragma once

#include <string>
#include <vector>

namespace zorv {

struct ProcessResult {
    bool started = false;  // false: the program could not be found or started
    // Its exit status. Below 0 when it did not end on its own: on POSIX -1 when a signal ended it, on
    // Windows an exception's or Ctrl-C's status (0xC000013A) as a number.
    int exitStatus = -1;
};

// Runs `program` with `arguments` after its own name, without a command interpreter, in `folder`
// (the current directory when empty) and on the same standard streams, and waits for it to end. A
// `program` named without a directory is looked up as the platform does: on POSIX on PATH; on
// Windows in this program's folder, the current folder, the system folders, then PATH. On POSIX
// it starts with the default action for the signals this process ignores for itself (SIGPIPE,
// SIGXFSZ).
ProcessResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& folder = "");

}  // namespace zorv
