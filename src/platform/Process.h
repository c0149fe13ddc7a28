// Starting another program and waiting for it.
#pragma once

#include <string>
#include <vector>

namespace zorv {

struct ProcessResult {
    bool started = false;  // false: the program could not be found or started
    int exitStatus = -1;   // its exit status when it ended normally; -1 when a signal ended it
};

// Runs `program`, looked up on PATH when it names no directory, with `arguments` after its own
// name, without a command interpreter, in the current directory and on the same standard streams.
ProcessResult runProgram(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace zorv
